/*
 * Copies a document's text and face for printing, and refreshes its caption from the open form.
 */
#include "print/jobdocument.h"

#include "document/form1.h"

JobDocument::JobDocument(Form1 &document)
    : m_document(&document),
      m_caption(document.caption()),
      m_text(document.document().text()),
      m_fontName(document.Text1()->Font().family()),
      m_fontSize(document.Text1()->Font().pointSizeF())
{
}

QString JobDocument::caption() const
{
    // Null once the form is destroyed; the caption last read then stands.
    if (m_document)
        m_caption = m_document->caption();
    return m_caption;
}
