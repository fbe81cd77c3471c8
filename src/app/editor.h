#pragma once

class frmMDI;

// Wires the commands of every subsystem into the frame's command router.
class Editor
{
public:
    explicit Editor(frmMDI &frame);
    ~Editor();

private:
    frmMDI &m_frame;
};
