// davaro2000 - engineering calculator for process plant design.
#include "pages/inputdescriptions.h"

#include <map>

namespace {

const std::map<std::string, std::string> &Descriptions()
{
    static const std::map<std::string, std::string> texts {
        { "pipe.row", "从无缝钢管规格表中选一根管子（外径×壁厚），外径和壁厚随之填好。" },
        { "pipe.D", "钢管的外径。重量按外径与壁厚算出的管壁截面计，容积按内径（外径减两倍壁厚）计。" },
        { "pipe.t", "钢管的壁厚。" },
        { "pipe.L", "钢管的长度，重量和容积都与它成正比。" },
        { "reducer.D1", "同心大小头大端的直径。" },
        { "reducer.D2", "同心大小头小端的直径。" },
        { "reducer.Lr", "大小头沿轴线的长度（大端到小端）。" },
        { "reducer.tr", "大小头的壁厚。" },
        { "section.kind", "型钢的种类：等边角钢、槽钢、弯头、扁钢或圆钢；选定后列表中列出这一类的规格。" },
        { "section.index", "所选类别中的规格，按列表中的顺序（第一项为 0）。" },
        { "section.Ls", "型钢的长度；弯头按个数计重时不用。" },
        { "wall.material", "从材料表中选一种钢材，许用应力随之填入。" },
        { "wall.p", "设计压力（内压）。" },
        { "wall.phi", "焊接接头系数，按焊缝型式和无损检测比例取 0.6 到 1。" },
        { "wall.sigma", "设计温度下材料的许用应力。" },
        { "wall.D", "算壁厚时所用管子或筒体的外径；内径为外径减去两倍壁厚。" },
        { "wall.t", "算壁厚时所用管子或筒体的名义壁厚，用来由外径求内径。" },
        { "insertion.case", "接管或裙座与哪种壁相接：筒体、封头，接管是否偏心，或裙座与封头切线。" },
        { "insertion.Di", "筒体或封头的内径。" },
        { "insertion.d", "接管的外径；裙座与封头的情况下为封头的厚度。" },
        { "insertion.e", "接管轴线偏离筒体或封头中心线的距离，只在偏心的两种情况下用。" },
        { "pad.row", "补强圈表中的接管公称直径，一行一种。" },
        { "pad.thickness", "补强圈的厚度，按表头的厚度列选（4 mm 起每 2 mm 一档）。" },
        { "head.mode", "查哪一种标准的表：JB/T 4746-2002（标准数据库）或 JB/T 4737-95（ft.lib）。" },
        { "head.DN", "封头的公称直径，按列表中的写法。" },
        { "head.thickness", "封头的名义厚度，按列表中的写法；选定后显示深度、重量、容积和面积。" },
        { "fill.vessel", "容器的型式：卧式容器（圆筒加两个封头）或球罐。" },
        { "fill.D", "卧式容器筒体的内径，或球罐的内径。" },
        { "fill.L", "卧式容器筒体长度加两端封头直边的长度；球罐不用。" },
        { "fill.density", "容器中液体的密度，用来由容积算液体重量。" },
        { "fill.step", "液位表相邻两行液位的差；表从满液位起往下每隔这么多列一行。" },
        { "fill.heads", "卧式容器两端封头的型式：标准椭圆（2:1）或半球形；球罐不用。" },
        { "flange.type", "法兰的型式：板式平焊、带颈平焊、带颈对焊或法兰盖。" },
        { "flange.pressure", "法兰的公称压力等级；列表中只列出所选型式有的等级。" },
        { "manhole.name", "人孔的型式（标准号与名称）。" },
        { "manhole.pressure", "人孔的公称压力等级。" },
        { "support.kind", "支座的类型：鞍式支座或腿式支座。" },
        { "support.model", "所选类型中的型号。" },
        { "standards.group", "标准的类别：国家标准、化工行业标准、机械行业标准或其他。" },
        { "roof.Rn", "拱顶球面的半径，一般取储罐直径的 0.8 到 1.2 倍。" },
        { "roof.D", "储罐的直径。" },
        { "roof.D2", "拱顶中心顶板所在的中心孔的直径。" },
        { "roof.a", "顶板外缘与罐壁之间留的间隙。" },
        { "roof.n", "拱顶分成的扇形顶板的块数。" },
        { "roof.t", "顶板的厚度，用来算每块顶板的重量。" },
        { "roof.s", "相邻两块顶板搭接的宽度。" },
        { "roof.check", "勾选后还校核带加强肋的拱顶能承受的外载荷。" },
        { "roof.E", "设计温度下钢材的弹性模量。" },
        { "roof.te", "顶板的有效厚度：名义厚度减去腐蚀裕量和钢板负偏差。" },
        { "roof.h1", "纬向加强肋（扁钢）的宽度，即垂直于顶板的高度。" },
        { "roof.b1", "纬向加强肋（扁钢）的厚度。" },
        { "roof.S1", "相邻两道纬向加强肋沿经向的间距。" },
        { "roof.h2", "经向加强肋（扁钢）的宽度，即垂直于顶板的高度。" },
        { "roof.b2", "经向加强肋（扁钢）的厚度。" },
        { "roof.S2", "相邻两道经向加强肋沿纬向的间距。" },
        { "roof.e1", "纬向肋与顶板组合截面的形心到顶板中面的距离，由加强肋对话框算出。" },
        { "roof.e2", "经向肋与顶板组合截面的形心到顶板中面的距离，由加强肋对话框算出。" },
        { "stairway.H1", "罐壁的高度，即盘梯要升到的高度。" },
        { "stairway.Ro", "储罐罐壁的内半径。" },
        { "stairway.B", "盘梯的宽度（内外侧板之间）。" },
        { "stairway.R", "拱顶球面的外半径，用来算平台上表面到罐壁顶的高度。" },
        { "stairway.h", "拱顶高出罐壁顶的高度。" },
        { "stairway.A", "内侧板的升角，即盘梯的坡度角，一般取 45°。" },
        { "stairway.R1", "内侧板所在圆柱面的半径。" },
        { "stairway.l", "平台端部到罐壁内表面的距离。" },
        { "stairway.l3", "罐壁上相邻两个三角架的垂直间距。" },
        { "stairway.b1", "内侧板和外侧板的宽度。" },
        { "stairway.R2", "底层罐壁的外半径，用来算三角架在罐壁上的水平位置。" },
        { "sphere.scheme", "分瓣方案：纯桔瓣、足球瓣或混合瓣（上下极为足球瓣、赤道带为桔瓣）。" },
        { "sphere.D", "球罐的内径。" },
        { "sphere.belts", "纯桔瓣：带数；混合瓣：赤道带的带角 β（度）。" },
        { "sphere.N", "纯桔瓣：每带的瓣数；混合瓣：赤道带的瓣数。" },
        { "sphere.layout", "纯桔瓣中各带瓣片的布置：上下对称或不对称。" },
        { "sphere.angles", "纯桔瓣各带分界的角度 B0、B1、B2……（度，逗号隔开，至多八个）。" },
    };
    return texts;
}

} // namespace

std::string InputDescription(const std::string &jobPage, const std::string &name)
{
    const auto found = Descriptions().find(jobPage + "." + name);
    return found == Descriptions().end() ? std::string() : found->second;
}
