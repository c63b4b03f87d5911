// How the browser view draws its pages: through the GPU, or in software.
#pragma once
#include "platform/web_view.h"
#include <QByteArray>
#include <QString>

namespace ViewDrawingChoice {

// What the choice depends on: whether the machine has a GPU the program may
// draw with, and what the user asked of Qt Quick (QT_QUICK_BACKEND) and of the
// OpenGL library (LIBGL_ALWAYS_SOFTWARE).
struct Facts {
    bool gpuRenderNode = false;
    QByteArray quickBackend;
    QByteArray libGlAlwaysSoftware;
};

// Without a GPU, OpenGL is emulated on the processor: loading and compiling
// for the emulation costs hundreds of milliseconds and tens of megabytes at
// the first page, and draws no faster than the engine's own software path.
// A Qt Quick backend the user named wins either way.
ViewDrawing choose(const Facts &facts);

// The facts of this machine and process.
Facts here();

// Whether deviceFolder holds a GPU render node (renderD*) this process may open.
bool gpuRenderNodeIn(const QString &deviceFolder);

} // namespace ViewDrawingChoice
