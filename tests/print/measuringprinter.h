/*
 * Stands in for a printer where only measurements and the order of operations matter. Font, scale
 * and text sizes go to a real QtPrinter on the given device, while the drawing calls reach the log
 * at most. The print position is kept here and not in that printer, so Print can move it without
 * drawing.
 */
#pragma once

#include "qtprint/qtprinter.h"

#include <QStringList>

// Measures in the real printer face on the device and draws nothing; with a log it
// records what it would print, as "Print(x,y) text", "Line", "NewPage", "KillDoc" and
// "EndDoc".
class MeasuringPrinter final : public Printer
{
public:
    explicit MeasuringPrinter(QPrinter &device, QStringList *log = nullptr)
        : m_face(device), m_log(log) {}

    void setFontName(const QString &name) override { m_face.setFontName(name); }
    void setFontSize(double points) override { m_face.setFontSize(points); }
    void setFontBold(bool bold) override { m_face.setFontBold(bold); }
    void setFontItalic(bool italic) override { m_face.setFontItalic(italic); }
    void setScaleMode(int mode) override { m_face.setScaleMode(mode); }
    double ScaleHeight() override { return m_face.ScaleHeight(); }
    double ScaleWidth() override { return m_face.ScaleWidth(); }
    double TextHeight(const QString &text) override { return m_face.TextHeight(text); }
    double TextWidth(const QString &text) override { return m_face.TextWidth(text); }
    double CurrentX() const override { return m_x; }
    double CurrentY() const override { return m_y; }
    void setCurrentX(double x) override { m_x = x; }
    void setCurrentY(double y) override { m_y = y; }
    // The position is logged before it moves. Then x returns to 0 and y goes down by the text's
    // height: from y 20 with a height of 5, the next line starts at 25.
    void Print(const QString &text) override
    {
        if (m_log)
            m_log->append(QStringLiteral("Print(%1,%2) %3").arg(m_x).arg(m_y).arg(text));
        m_x = 0;
        m_y += m_face.TextHeight(text);
    }
    void setDrawWidth(int) override {}
    void Line(double, double, double, double, int) override { log(QStringLiteral("Line")); }
    // The position stays where it was; the caller has to set it for the new page.
    void NewPage() override { log(QStringLiteral("NewPage")); }
    void KillDoc() override { log(QStringLiteral("KillDoc")); }
    void EndDoc() override { log(QStringLiteral("EndDoc")); }

private:
    void log(const QString &operation)
    {
        if (m_log)
            m_log->append(operation);
    }

    QtPrinter m_face;
    // Not owned, and null when nothing is to be recorded; a log that is given must outlive the
    // printer.
    QStringList *m_log;
    double m_x = 0;
    double m_y = 0;
};
