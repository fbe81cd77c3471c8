#pragma once

#include <QDialog>
#include <QFont>

class Clock;
class DocumentWorkspace;
class QComboBox;
class QGridLayout;
class QPlainTextEdit;

// The diary wizard: picks a day name and what today was, takes a body, and "作成" inserts
// the entry at the caret of the active document. Shown modal; every showing starts
// afresh, so the caller makes a new one each time.
class Form10 : public QDialog
{
    Q_OBJECT
public:
    Form10(DocumentWorkspace &workspace, Clock &clock, QFont bodyFont, QWidget *owner);

    // The body as the document gets it: every line break CR LF.
    QString bodyText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addLists(QGridLayout &grid);
    void addBody(QGridLayout &grid, const QFont &font);
    void addButtons(QGridLayout &grid);
    void create();

    DocumentWorkspace &m_workspace;
    Clock &m_clock;
    QComboBox *m_today;
    QComboBox *m_dayName;
    QPlainTextEdit *m_body;
};
