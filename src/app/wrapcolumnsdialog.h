#pragma once

#include <QDialog>

class QSpinBox;

// Asks for the number of half-width columns lines wrap at; emits chosen at OK.
class WrapColumnsDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kFewest = 10;
    static constexpr int kMost = 1000;

    WrapColumnsDialog(int columns, QWidget *owner);

Q_SIGNALS:
    void chosen(int columns);

private:
    QSpinBox *m_columns;
};
