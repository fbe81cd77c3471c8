#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The bar across the top of a document window that tells of its file changed, replaced or
// deleted by another program, with 読み込み直す (not for a deleted file) and このまま. It
// shows without taking the focus, so typing goes on into the text.
class FileChangedBar final : public QFrame
{
    Q_OBJECT
public:
    enum class Change { Changed, Replaced, Deleted };

    explicit FileChangedBar(QWidget *parent = nullptr);

    // Shows the bar, or tells the newest change on it when it is already shown.
    void announce(const QString &path, Change change);

Q_SIGNALS:
    void reloadClicked();
    void keepClicked();

private:
    QLabel *m_text;
    QPushButton *m_reload;
};
