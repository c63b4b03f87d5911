#pragma once

// Gives the application its global shared OpenGL context, once, if it has none.
// The browser view composites through contexts shared with it; creating it only
// when the view is first needed keeps the graphics driver (tens of megabytes with
// a software renderer) out of a program that never shows a page.
void provideSharedGlContext();
