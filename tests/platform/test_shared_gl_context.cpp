/*
 * Checks that a context registered as Qt's global share context stays uncreated and stays the same
 * object, and that the Qt used to build and to run is the one recorded in
 * SharedGlContextVerifiedQt. The share context is state of the whole process, so the second slot
 * depends on nothing having set it earlier in the run.
 */
#include "platform/shared_gl_context.h"
#include <QLibraryInfo>
#include <QOpenGLContext>
#include <QVersionNumber>
#include <QtTest>

class SharedGlContextTest : public QObject {
    Q_OBJECT

private slots:
    // The setter is private to Qt: on another version, check it (and the
    // browser view's use of an unmade context) before moving the mark.
    void builtAndRunWithTheQtItWasCheckedWith()
    {
        // The mark is packed like QT_VERSION, one byte per part: 0x060403 would unpack to 6.4.3.
        const QVersionNumber verified((SharedGlContextVerifiedQt >> 16) & 0xff, (SharedGlContextVerifiedQt >> 8) & 0xff,
                                      SharedGlContextVerifiedQt & 0xff);
        QVERIFY2(QT_VERSION == SharedGlContextVerifiedQt,
                 qPrintable(QStringLiteral("built with Qt %1, the shared GL context was checked with Qt %2")
                                .arg(QStringLiteral(QT_VERSION_STR), verified.toString())));
        QVERIFY2(QLibraryInfo::version() == verified,
                 qPrintable(QStringLiteral("running on Qt %1, the shared GL context was checked with Qt %2")
                                .arg(QLibraryInfo::version().toString(), verified.toString())));
    }

    void theUnmadeContextIsSharedAndKept()
    {
        QVERIFY(!QOpenGLContext::globalShareContext());
        provideUnmadeSharedGlContext();
        QOpenGLContext *shared = QOpenGLContext::globalShareContext();
        QVERIFY(shared);
        QVERIFY(!shared->isValid());

        // Neither a second call nor the other provider may swap the pointer or create the context.
        provideUnmadeSharedGlContext();
        provideSharedGlContext();
        QCOMPARE(QOpenGLContext::globalShareContext(), shared);
        QVERIFY(!shared->isValid());
    }
};

QTEST_MAIN(SharedGlContextTest)
#include "test_shared_gl_context.moc"
