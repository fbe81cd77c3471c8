#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The progress window of a print job, "印刷状況": modeless, owned by the frame, deleted
// when closed. Its cancel button and its close box both ask the job to stop.
class Form4 final : public QWidget
{
    Q_OBJECT
public:
    explicit Form4(QWidget *frame);

    QLabel *Label1() const { return m_label; }
    QLineEdit *Progress() const { return m_progress; }
    QPushButton *cmdCancel() const { return m_cancel; }

    // Closes the window at the end of its job, asking nothing.
    void finish();

Q_SIGNALS:
    // cmdCancel was clicked, or the window was closed otherwise than by finish().
    void cancelRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_label;
    QLineEdit *m_progress;
    QPushButton *m_cancel;
    bool m_finished = false;
};
