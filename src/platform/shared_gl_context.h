#pragma once
#include <QtGlobal>

// Both go through Qt's own setter of the global shared context, which has no
// public declaration (the public way, Qt::AA_ShareOpenGLContexts, makes the
// context when the application starts and so loads the graphics driver with
// it). They were checked with this Qt, the one Debian 12 ships: with the
// setter's signature, and with the browser view taking an unmade context for
// "no OpenGL". A test fails on any other Qt until both are checked there.
inline constexpr int SharedGlContextVerifiedQt = QT_VERSION_CHECK(6, 4, 2);

// Gives the application its global shared OpenGL context, once, if it has none.
// The browser view composites through contexts shared with it; creating it only
// when the view is first needed keeps the graphics driver (tens of megabytes with
// a software renderer) out of a program that never shows a page.
void provideSharedGlContext();

// The same for a browser view that draws in software: it asks for a shared
// context at its start but never draws with it, so the one given is never
// made and no graphics driver is loaded.
void provideUnmadeSharedGlContext();
