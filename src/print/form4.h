#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The progress window of a print job, "印刷状況": modeless, owned by the frame, deleted
// when closed. Its close box only closes it; its cancel button asks the job to stop.
class Form4 final : public QWidget
{
    Q_OBJECT
public:
    explicit Form4(QWidget *frame);

    QLabel *Label1() const { return m_label; }
    QLineEdit *Progress() const { return m_progress; }
    QPushButton *cmdCancel() const { return m_cancel; }

Q_SIGNALS:
    // cmdCancel was clicked; the window closes right after.
    void cancelRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_label;
    QLineEdit *m_progress;
    QPushButton *m_cancel;
};
