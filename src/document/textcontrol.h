#pragma once

#include <QFont>
#include <QPlainTextEdit>
#include <QString>
#include <memory>

class CrLfView;

// The document's multi-line edit control (objectName "Text1").
//
// Text() is the whole content with the line breaks as they came: each line keeps its
// own break (CR LF, LF alone or CR alone) through reads and writes, and a typed break
// is CR LF. SelStart()/SelLength() count UTF-16 units of that string, so a CR LF counts
// two. Change is emitted after every change of the text, before the write returns.
class TextControl : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TextControl(QWidget *parent = nullptr);
    ~TextControl() override;

    QString Text() const;
    void setText(const QString &text);

    QString SelText() const;
    // Replaces the selection (or inserts at the caret); the caret ends after the text.
    void setSelText(const QString &text);

    int SelStart() const;
    void setSelStart(int start); // collapses the selection to a caret at start
    int SelLength() const;
    void setSelLength(int length); // selects length units from SelStart()

    void SetFocus();
    bool canUndo() const;
    void undo();

    // The face really used to draw the text (after font fallback), for printing.
    QFont Font() const;
    // The face every document asks for, "FixedSys" 13.5 points with its fallbacks.
    static QFont documentFont();

Q_SIGNALS:
    void Change();
    // Right button, the Menu key or Shift+F10: the frame's popup belongs at globalPos.
    void popupRequested(const QPoint &globalPos);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void requestPopup(const QPoint &globalPos);

    std::unique_ptr<CrLfView> m_view;
};
