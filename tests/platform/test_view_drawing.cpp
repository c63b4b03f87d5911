/*
 * Checks how a view's drawing is chosen between GPU and software, and how a usable GPU is
 * recognised from the names in a device folder. The choice is tested as a function of three plain
 * values, and the folder check on temporary folders, so neither the machine's graphics nor its
 * environment affects the results.
 */
#include "platform/view_drawing.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Lets the enum travel through the test table's QVariant based columns.
Q_DECLARE_METATYPE(ViewDrawing)

class ViewDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<bool>("gpu");
        QTest::addColumn<QByteArray>("quickBackend");
        QTest::addColumn<QByteArray>("libGlSoftware");
        QTest::addColumn<ViewDrawing>("expected");
        QTest::newRow("GPU") << true << QByteArray() << QByteArray() << ViewDrawing::Gpu;
        QTest::newRow("no GPU") << false << QByteArray() << QByteArray() << ViewDrawing::Software;
        // The blanks and the capital letter must not matter: " Software " counts as software.
        QTest::newRow("GPU, software asked of Qt Quick") << true << QByteArray(" Software ") << QByteArray()
                                                         << ViewDrawing::Software;
        // A named backend decides by itself, even where no GPU was found.
        QTest::newRow("no GPU, the default backend named") << false << QByteArray("rhi") << QByteArray()
                                                           << ViewDrawing::Gpu;
        QTest::newRow("GPU, OpenGL told to emulate") << true << QByteArray() << QByteArray("1")
                                                     << ViewDrawing::Software;
        // Being set is not enough to mean emulation: "0" and "false" both leave the GPU in use.
        QTest::newRow("GPU, emulation turned off") << true << QByteArray() << QByteArray("0") << ViewDrawing::Gpu;
        QTest::newRow("GPU, emulation set to false") << true << QByteArray() << QByteArray("false")
                                                     << ViewDrawing::Gpu;
        QTest::newRow("named backend wins over emulation") << true << QByteArray("rhi") << QByteArray("1")
                                                           << ViewDrawing::Gpu;
    }
    void choice()
    {
        QFETCH(bool, gpu);
        QFETCH(QByteArray, quickBackend);
        QFETCH(QByteArray, libGlSoftware);
        QFETCH(ViewDrawing, expected);
        QCOMPARE(ViewDrawingChoice::choose({gpu, quickBackend, libGlSoftware}), expected);
    }

    void renderNodes_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<bool>("expected");
        QTest::newRow("none") << QStringList() << false;
        // A card entry alone does not count; a renderD entry has to be there.
        QTest::newRow("a display card alone") << QStringList{QStringLiteral("card0")} << false;
        QTest::newRow("card and render node") << QStringList{QStringLiteral("card0"), QStringLiteral("renderD128")}
                                              << true;
    }
    void renderNodes()
    {
        QFETCH(QStringList, devices);
        QFETCH(bool, expected);
        QTemporaryDir folder;
        for (const QString &device : devices) {
            // Empty ordinary files stand for the devices, so the check can go by name only;
            // opening for writing is what creates them.
            QFile file(folder.filePath(device));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(ViewDrawingChoice::gpuRenderNodeIn(folder.path()), expected);
    }

    void noDeviceFolder()
    {
        // The "dri" folder is never made inside the new temporary folder, so a missing folder has
        // to read as no GPU.
        QTemporaryDir folder;
        QVERIFY(!ViewDrawingChoice::gpuRenderNodeIn(folder.filePath(QStringLiteral("dri"))));
    }
};

QTEST_GUILESS_MAIN(ViewDrawingTest)
#include "test_view_drawing.moc"
