// davaro2000 - engineering calculator for process plant design.
// A picture control showing one of the program's drawings (SVG in the resources), scaled to the
// control with its proportions kept, so it stays sharp at any size.
#pragma once

#include <QWidget>

class QSvgRenderer;

class PictureWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PictureWidget(QWidget *parent = nullptr);
    ~PictureWidget() override;

    // A resource path such as ":/roof/section.svg"; an empty path shows nothing. The drawing's
    // <title> is the control's accessible name.
    void SetPicture(const QString &resourcePath);
    QString picture() const { return m_path; }
    bool hasPicture() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_path;
    QSvgRenderer *m_renderer;
};
