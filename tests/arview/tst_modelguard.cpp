// The guard in front of the view: without quorvane-render no model or video reaches a reader of this
// process, and the refusal says so by name; pictures need no guard. With it, verdicts of a batch check
// are kept, so the loads after it need no guard process of their own.
#include "GuardedProcess.h"
#include "MarkerContent.h"
#include "ModelGuard.h"
#include "TestFiles.h"

#include <QtTest>

#include <osg/Geode>
#include <osg/ShapeDrawable>
#include <osgDB/WriteFile>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

using namespace quorvane;

namespace {

const QString kMissingGuard = QStringLiteral("/nonexistent/quorvane-render");

// Points the guard elsewhere for the life of the object.
struct GuardAt
{
    explicit GuardAt(const QString& program) { qputenv("QUORVANE_RENDER", program.toUtf8()); }
    ~GuardAt() { qunsetenv("QUORVANE_RENDER"); }
};

} // namespace

class TestModelGuard : public QObject
{
    Q_OBJECT
private slots:
    void withoutTheGuard_data();
    void withoutTheGuard();
    void batchVerdictsOutliveTheGuard();
    void goodVerdictsKeptByContent();

private:
    // A sound file of each kind, under a name no other test case uses (verdicts are kept per file).
    QString model(const QString& name);
    QString video(const QString& name);
    QString picture(const QString& name);

    QTemporaryDir m_dir;
};

QString TestModelGuard::model(const QString& name)
{
    osg::ref_ptr<osg::Geode> box = new osg::Geode;
    box->addDrawable(new osg::ShapeDrawable(new osg::Box(osg::Vec3(), 2.0f)));
    const QString path = m_dir.filePath(name + QStringLiteral(".osgt"));
    return osgDB::writeNodeFile(*box, path.toStdString()) ? path : QString();
}

QString TestModelGuard::video(const QString& name)
{
    const QString path = m_dir.filePath(name + QStringLiteral(".avi"));
    cv::VideoWriter w(path.toStdString(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10.0, cv::Size(64, 48));
    for (int i = 0; i < 3; ++i)
        w.write(cv::Mat(48, 64, CV_8UC3, cv::Scalar::all(60 * i)));
    w.release();
    return path;
}

QString TestModelGuard::picture(const QString& name)
{
    const QString path = m_dir.filePath(name + QStringLiteral(".png"));
    return cv::imwrite(path.toStdString(), cv::Mat(48, 64, CV_8UC3, cv::Scalar(30, 90, 200))) ? path : QString();
}

void TestModelGuard::withoutTheGuard_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("needsGuard");
    QTest::newRow("a model is refused") << QStringLiteral("model") << true;
    QTest::newRow("a video is refused") << QStringLiteral("video") << true;
    QTest::newRow("a picture shows") << QStringLiteral("picture") << false;
}

void TestModelGuard::withoutTheGuard()
{
    QFETCH(QString, kind);
    QFETCH(bool, needsGuard);
    const QString name = QStringLiteral("missing-") + kind;
    const QString file = kind == QLatin1String("model")   ? model(name)
                         : kind == QLatin1String("video") ? video(name)
                                                          : picture(name);
    QVERIFY(QFileInfo(file).isFile());
    {
        const GuardAt missing(kMissingGuard);
        MarkerContent slot(0x00FF, 135.0f);
        QCOMPARE(slot.setContent(file), !needsGuard);
        if (needsGuard) {
            QVERIFY(slot.fileName().isEmpty());
            QCOMPARE(ModelGuard::verdict(file), ModelGuard::Verdict::GuardMissing);
            QVERIFY2(ModelGuard::refusalReason(file).contains(kMissingGuard),
                     qPrintable(ModelGuard::refusalReason(file)));
        }
    }
    // The guard back: the same file was never judged, so it loads now.
    MarkerContent slot(0x00FF, 135.0f);
    QVERIFY(slot.setContent(file));
    QVERIFY(ModelGuard::refusalReason(file).isEmpty());
}

void TestModelGuard::batchVerdictsOutliveTheGuard()
{
    const QString sound = model(QStringLiteral("batch-sound"));
    const QString junk = m_dir.filePath(QStringLiteral("batch-junk.fbx"));
    QVERIFY(testutil::writeFile(junk, "no model at all"));
    const QString unseen = model(QStringLiteral("batch-unseen"));
    ModelGuard::checkAll({sound, junk});

    const GuardAt missing(kMissingGuard);
    QCOMPARE(ModelGuard::verdict(sound), ModelGuard::Verdict::Safe);
    QCOMPARE(ModelGuard::verdict(junk), ModelGuard::Verdict::Unsafe);
    QCOMPARE(ModelGuard::verdict(unseen), ModelGuard::Verdict::GuardMissing);
    // Unreadable and unguarded are told apart for the user.
    QVERIFY(!ModelGuard::refusalReason(junk).isEmpty());
    QVERIFY(!ModelGuard::refusalReason(junk).contains(kMissingGuard));
    QVERIFY(ModelGuard::refusalReason(unseen).contains(kMissingGuard));
    MarkerContent slot(0x00FF, 135.0f);
    QVERIFY(slot.setContent(sound));
}

// A model put on a marker again is unpacked anew (a new file time): its good verdict is found by its bytes
// and no guard process starts, for one model or a scene's batch; other bytes, other side files beside it
// or a refused file are read in the guard again. Guard starts are counted by a wrapper that logs each.
void TestModelGuard::goodVerdictsKeptByContent()
{
    const QString log = m_dir.filePath(QStringLiteral("starts.log"));
    const QString wrapper = m_dir.filePath(QStringLiteral("counting-guard"));
    QVERIFY(testutil::writeFile(
        wrapper,
        QStringLiteral("#!/bin/sh\necho start >> '%1'\nexec '%2' \"$@\"\n").arg(log, guardProgram()).toUtf8()));
    QVERIFY(QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const GuardAt counting(wrapper);
    const auto starts = [&] { return int(testutil::readFile(log).count("start")); };
    // The same bytes again, as a new unpacking writes them: another file time.
    static int later = 0;
    const auto rewrite = [&](const QString& file, const QByteArray& bytes) {
        QFile::remove(file);
        QVERIFY(testutil::writeFile(file, bytes));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(++later * 10), QFileDevice::FileModificationTime));
    };

    const QString sound = model(QStringLiteral("kept"));
    const QString side = m_dir.filePath(QStringLiteral("kept_resdir/tex0000_png.jpg"));
    QVERIFY(testutil::writeFile(side, "side file"));
    const QByteArray bytes = testutil::readFile(sound);
    QCOMPARE(ModelGuard::verdict(sound), ModelGuard::Verdict::Safe);
    QCOMPARE(starts(), 1);
    QVERIFY(QFileInfo(qEnvironmentVariable("localappdata") + QStringLiteral("/QuorvaneGuard/verdicts")).isFile());

    rewrite(sound, bytes);
    QCOMPARE(ModelGuard::verdict(sound), ModelGuard::Verdict::Safe);
    rewrite(sound, bytes);
    ModelGuard::checkAll({sound});
    QCOMPARE(ModelGuard::verdict(sound), ModelGuard::Verdict::Safe);
    QCOMPARE(starts(), 1);

    // Unpacked anew with another side file: the same content file, other bytes beside it.
    rewrite(side, "another side file");
    rewrite(sound, bytes);
    QCOMPARE(ModelGuard::verdict(sound), ModelGuard::Verdict::Safe);
    QCOMPARE(starts(), 2);

    rewrite(sound, bytes + "\n"); // still a readable model, other bytes
    QCOMPARE(ModelGuard::verdict(sound), ModelGuard::Verdict::Safe);
    QCOMPARE(starts(), 3);

    const QString junk = m_dir.filePath(QStringLiteral("kept-junk.fbx"));
    QVERIFY(testutil::writeFile(junk, "no model at all"));
    QCOMPARE(ModelGuard::verdict(junk), ModelGuard::Verdict::Unsafe);
    rewrite(junk, "no model at all");
    QCOMPARE(ModelGuard::verdict(junk), ModelGuard::Verdict::Unsafe);
    QCOMPARE(starts(), 5);
}

QTEST_MAIN(TestModelGuard)
#include "tst_modelguard.moc"
