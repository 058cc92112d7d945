// davaro2000 - engineering calculator for process plant design.
// The curve of a gauging table: volume against level, with the fill coefficient on a second axis,
// and a crosshair that reads level, volume and coefficient under the mouse. Drawn with QPainter from
// a fixed sample of the exact closed forms (FillVessel), not from the table's rows, so the curve of
// a ten-million-row table costs what the curve of a short one does.
#pragma once

#include "pages/fill/filllevel.h"

#include <QDialog>
#include <QWidget>
#include <functional>
#include <vector>

class QPainter;

// Asks for the name of a file to save to (caption, filter, suggested name); empty for none. The
// pages use QFileDialog; tests put their own answer here.
using FillFileChooser
    = std::function<QString(QWidget *parent, const QString &caption, const QString &filter, const QString &suggested)>;

class FillCurveWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSamples = 256; // segments of the drawn curve

    explicit FillCurveWidget(const FillInput &input, QWidget *parent = nullptr);

    // The crosshair at that level (mm); NaN hides it.
    void SetCrossLevel(double levelMm);
    double crossLevel() const { return m_crossLevel; }
    // The crosshair's reading, e.g. "h = 1300.00 mm  V = 25.2103 m³  φ = 0.500".
    QString crossText() const;

    // The curve as a PNG image or an SVG drawing of the widget's size: empty when written, else the reason.
    QString SavePng(const QString &path) const;
    QString SaveSvg(const QString &path) const;

    // The plot area within a drawing of that size, and the level shown at an x within it.
    QRectF PlotArea(const QSizeF &size) const;
    double LevelAtX(double x, const QSizeF &size) const;

    QSize sizeHint() const override { return QSize(600, 380); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void Draw(QPainter &painter, const QSizeF &size) const;

    FillVessel m_vessel;
    bool m_sphere = false;
    std::vector<double> m_volumes; // at level D · i / kSamples
    double m_volumeTop = 1; // the top of the volume axis
    double m_volumeTick = 1;
    double m_levelTick = 1;
    double m_crossLevel;
};

class FillCurveDialog : public QDialog
{
    Q_OBJECT

public:
    FillCurveDialog(const FillInput &input, FillFileChooser chooser, QWidget *parent = nullptr);

    FillCurveWidget *curve() const { return m_curve; }

private:
    void Export(bool svg);

    FillCurveWidget *m_curve;
    FillFileChooser m_choose;
};
