#include "app/editor.h"

#include "app/frmmdi.h"

Editor::Editor(frmMDI &frame) : m_frame(frame)
{
}

Editor::~Editor() = default;
