#pragma once

// The state one print job shares between the job driver and the page layout. Kept from
// one job to the next; each job sets what it needs before use.
struct PrintState
{
    bool PrintCancelled = false; // set by the progress window's cancel button
    int LineHeight = 0;          // h: one line of the printer face, whole millimetres
    int PageHeight = 0;          // P = h × L
    int PageWidth = 0;           // W: right edge of the printed column, millimetres
    int LinesPerPage = 0;        // L: lines of height h in the printable height
    int PageNumber = 0;          // 1 for the first page of a job
};
