#pragma once

// Creates the application, the frame and its first document, and runs until the end.
int runMizuhane(int argc, char *argv[]);
