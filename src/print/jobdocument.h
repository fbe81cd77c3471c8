#pragma once

#include "print/pagelayout.h"

#include <QPointer>

class Form1;

// The document a job prints: the one active when the job started. Its text and face are
// taken at once; its caption is read while it stays open and kept when it closes, so a
// page started after the close is still headed with it.
class JobDocument final : public PrintSource
{
public:
    explicit JobDocument(Form1 &document);

    QString caption() const override;
    QString text() const override { return m_text; }
    QString fontName() const override { return m_fontName; }
    double fontSize() const override { return m_fontSize; }

private:
    QPointer<Form1> m_document;
    mutable QString m_caption;
    QString m_text;
    QString m_fontName;
    double m_fontSize;
};
