#pragma once

#include <QDialog>
#include <QList>

class PhraseBook;
class QGridLayout;
class QLineEdit;

// The phrase registration dialog: one box per slot, "登録" sets all ten slots at once.
// Modeless; it deletes itself when closed.
class Form6 : public QDialog
{
    Q_OBJECT
public:
    Form6(PhraseBook &book, QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addRows(QGridLayout &grid);
    void addButtons(QGridLayout &grid);
    void registerPhrases();

    PhraseBook &m_book;
    QList<QLineEdit *> m_boxes;
};
