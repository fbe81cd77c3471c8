#pragma once

#include <QObject>

class QLabel;

// The CAPS and NUM panels. They follow the keyboard's lock lights where the window
// system tells them (X11 through XKB) and stay blank where it cannot.
class LockIndicators : public QObject
{
    Q_OBJECT
public:
    explicit LockIndicators(QLabel *caps, QLabel *num, QObject *parent = nullptr);
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_caps;
    QLabel *m_num;
};
