#pragma once

#include "textmodel/fileformat.h"

#include <QLabel>

// The status-bar panel of the active document's encoding. It says when the encoding was a
// close call of the detection, and a click on it offers the encodings to reopen or save in.
class EncodingPanel : public QLabel
{
    Q_OBJECT
public:
    explicit EncodingPanel(QWidget *parent = nullptr);

    void showFormat(const FileFormat &format);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
