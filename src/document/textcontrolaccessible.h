#pragma once

// Lets screen readers read, select and follow the text of every TextControl.
void installTextControlAccessibility();
