#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

// A printer operation that could not be done; the job that meets it is abandoned.
class PrintFailure : public std::runtime_error
{
public:
    explicit PrintFailure(const QString &reason)
        : std::runtime_error(reason.toStdString()), m_reason(reason) {}
    QString reason() const { return m_reason; }

private:
    QString m_reason;
};

// The user gave the job up while its pages were being handed over: nothing is printed,
// and there is nothing to report.
class PrintWithdrawn : public std::runtime_error
{
public:
    PrintWithdrawn() : std::runtime_error("print job withdrawn") {}
};

// What a job's printer may ask of the job while the pages are handed over, on the
// user-interface thread: whether the user has cancelled the job, and a yes/no question.
struct JobControl
{
    std::function<bool()> cancelled;
    std::function<bool(const QString &question)> ask;
};

// Scale modes of the printer; millimetres from the top-left of the printable area is the
// only one the layout uses, and the only one offered.
namespace PrinterScale {
constexpr int Millimetres = 6;
}

// The printer as the page layout sees it: a current face, a print position and a few
// drawing operations. The first drawing opens the printer document; EndDoc completes it,
// KillDoc discards it. Every operation may throw PrintFailure.
class Printer
{
public:
    virtual ~Printer() = default;

    virtual void setFontName(const QString &name) = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual void setFontItalic(bool italic) = 0;

    // Throws for any mode but PrinterScale::Millimetres.
    virtual void setScaleMode(int mode) = 0;
    virtual double ScaleHeight() = 0;
    virtual double ScaleWidth() = 0;
    virtual double TextHeight(const QString &text) = 0;
    virtual double TextWidth(const QString &text) = 0;

    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;
    virtual void setCurrentX(double x) = 0;
    virtual void setCurrentY(double y) = 0;

    // Draws text with its top-left corner at the print position, then ends the line:
    // CurrentX becomes 0 and CurrentY grows by the line height of the face (unrounded).
    virtual void Print(const QString &text) = 0;

    // Width of the lines drawn afterwards, in device dots.
    virtual void setDrawWidth(int dots) = 0;
    virtual void Line(double x1, double y1, double x2, double y2, int colour) = 0;
    virtual void NewPage() = 0;
    virtual void KillDoc() = 0;
    virtual void EndDoc() = 0;
};

// Makes the printer of one job, set up as the dialogs last left it; jobName is the name
// the job goes by in the print queue.
class PrinterFactory
{
public:
    virtual ~PrinterFactory() = default;
    virtual std::unique_ptr<Printer> createPrinter(const QString &jobName, const JobControl &control) = 0;
};
