// davaro2000 - engineering calculator for process plant design.
// The page "零件": four small calculators side by side (seamless pipe, shell and head wall thickness,
// section steel, reducer). The pipe, section and reducer calculators share one pair of weight and
// volume boxes, so whichever ran last is shown; the wall thickness has its own two boxes.
#pragma once

#include "core/calcsheetsource.h"
#include "pages/parts/partscalc.h"
#include "platform/propertypage.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QListWidget;
class QPushButton;

namespace Ui {
class CTube;
}

class CTube : public PropertyPage, public CalcSheetSource
{
    Q_OBJECT

public:
    explicit CTube(QWidget *parent = nullptr);
    ~CTube() override;

    // Bound fields, in binding order of the declaration.
    double m_dOuterDiameter; // D
    double m_dLength; // L
    QString m_strWeight;
    double m_dWallThickness; // t
    QString m_strVolume;
    double m_dBigEnd; // D1
    double m_dSmallEnd; // D2
    double m_dReducerLength; // Lr
    double m_dReducerThickness; // tr
    int m_nSectionLength; // Ls
    // The pipe size the wall thickness was last worked out for (the pipe block's D and t then).
    double m_dWallOuterDiameter;
    double m_dWallPipeThickness;

    QListWidget *m_listPipe = nullptr;
    QStringList m_pipeNames;
    QList<double> m_stresses;
    QStringList m_angleNames;
    QList<double> m_angleWeights;
    QStringList m_channelNames;
    QList<double> m_channelWeights;
    QStringList m_elbowNames;
    QList<double> m_elbowWeights;
    QStringList m_flatNames;
    QStringList m_roundNames;

    void OnSelchangePipeList();
    void OnChangePipeInput();
    void OnCalcPipe();
    void OnCalcReducer();
    void OnSelchangeSectionList();
    void OnChangeSectionLength();
    void OnSelchangeSectionKind();
    void OnSelchangeMaterial();
    void OnCalcWallThickness();

    void SaveInputs(PageInputs &into) override;
    QStringList LoadInputs(const PageInputs &from) override;
    void CalculateQuietly() override;

protected:
    void BuildControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange &dx) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The inputs as the controls and fields hold them now.
    PartsInput ShownInputs() const;
    // The wall thickness of the boxes' p, φ and σ for a pipe of D and t into its two boxes.
    void ShowWallThickness(double outerDiameter, double wallThickness);
    std::unique_ptr<Ui::CTube> m_ui;
    QHash<QWidget *, QPushButton *> m_enterButtons; // box -> its calculator's button
};
