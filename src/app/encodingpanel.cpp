/*
 * Turns a FileFormat into the label's text and tooltip, and a left press into clicked(), which
 * frmMDI answers by opening its encoding menu.
 */
#include "app/encodingpanel.h"

#include <QMouseEvent>

EncodingPanel::EncodingPanel(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("PanelEncoding"));
    setCursor(Qt::PointingHandCursor);
}

void EncodingPanel::showFormat(const FileFormat &format)
{
    setText(encodingDisplayName(format));
    // A copy without closeCall, so that the first sentence of the tooltip names the encoding alone
    // and the doubt is told separately below.
    FileFormat certain = format;
    certain.closeCall.reset();
    QString tip = QStringLiteral("文字コード: %1").arg(encodingDisplayName(certain));
    if (format.closeCall) {
        FileFormat other;
        other.encoding = *format.closeCall;
        tip += QStringLiteral("（自動判別の結果です。%1 の可能性もあります）").arg(encodingDisplayName(other));
    }
    setToolTip(tip + QStringLiteral("\nクリックすると、文字コードを指定して開き直すか保存できます。"));
}

void EncodingPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
    QLabel::mousePressEvent(event);
}
