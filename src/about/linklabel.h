#pragma once

#include <QLabel>

// A label that acts as a link: a click with the left button (pressed and released on it),
// Enter/Space while it has the keyboard focus, or the press action of assistive
// technology (it presents itself as a link) raises clicked().
class LinkLabel final : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pressed = false;
};
