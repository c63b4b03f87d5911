#include "platform/shared_gl_context.h"
#include <QCoreApplication>
#include <QOpenGLContext>

static_assert(QT_VERSION_MAJOR == 6, "qt_gl_set_global_share_context is declared here as Qt 6 exports it");

QT_BEGIN_NAMESPACE
// Exported by Qt GUI; the setter has no public declaration.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

void provideSharedGlContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    // Set even when it cannot be created (no OpenGL): the browser view expects a
    // context to ask, and takes its software path when that one is not valid.
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
}

void provideUnmadeSharedGlContext()
{
    if (!QOpenGLContext::globalShareContext())
        qt_gl_set_global_share_context(new QOpenGLContext(QCoreApplication::instance()));
}
