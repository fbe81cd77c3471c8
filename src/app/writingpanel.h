#pragma once

#include <QLabel>
#include <QPointer>

class TextControl;

// The status-bar panel of where the active document's caret is and how much is written:
// the caret's line and column, and the characters of the text, or of the selection when
// there is one; with the manuscript pages (400 characters a page) when asked for.
// Characters count as the text control counts them: a cluster once, breaks not at all.
class WritingPanel : public QLabel
{
    Q_OBJECT
public:
    explicit WritingPanel(QWidget *parent = nullptr);

    // The control whose caret and text are shown; none leaves the panel empty.
    void follow(TextControl *control);
    void setShowsPages(bool shows);
    bool showsPages() const { return m_showsPages; }

    static constexpr qsizetype kPageCharacters = 400;
    // From 1, as the writer counts lines and columns; characters -1 while not yet counted.
    static QString describe(qsizetype line, qsizetype column, qsizetype characters, bool selected, bool pages);

private:
    void refresh();

    QPointer<TextControl> m_control;
    QMetaObject::Connection m_following, m_ending;
    bool m_showsPages = false;
    bool m_countPending = false;
};
