// The voice recorder over a virtual audio input: the buttons as a take goes
// on, the ways it closes and what each hands back, the WAV bytes of what the
// input gave, an input in another format converted, and a machine without
// an audio input.
#include <QApplication>
#include <QAudioDevice>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtEndian>
#include <cmath>

#include "kit/media/plugin/voice_recorder.h"
#include "services/ui/show_form.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::kit;

namespace {

// `frames` frames of a stereo tone at `hz` in the recorder's format.
QByteArray tone(int frames, double hz)
{
    QByteArray pcm(frames * 4, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i) {
        const auto v = qint16(std::lround(12000 * std::sin(2 * M_PI * hz * i / 44100.0)));
        qToLittleEndian(v, pcm.data() + i * 4);
        qToLittleEndian(qint16(-v), pcm.data() + i * 4 + 2);
    }
    return pcm;
}

const QByteArray first_take = tone(4410, 440);
const QByteArray second_take = tone(8820, 660);

// A virtual input: each take reads the next of `takes`, then silence no
// more (a device that has nothing further to give).
void virtual_input(QList<QByteArray> takes)
{
    auto left = std::make_shared<QList<QByteArray>>(std::move(takes));
    set_voice_input([left]() -> std::unique_ptr<QIODevice> {
        auto device = std::make_unique<QBuffer>();
        device->setData(left->isEmpty() ? QByteArray() : left->takeFirst());
        return device;
    });
}

// Presses the recorder's buttons by name; "close" closes it by its close
// box, "wait" lets the input run a moment.
void press(voice_recorder* recorder, const QStringList& steps)
{
    for (const QString& step : steps) {
        if (step == QLatin1String("close"))
            recorder->reject();
        else if (step == QLatin1String("wait"))
            QTest::qWait(60);
        else
            test::click(recorder, step.toLatin1().constData());
    }
}

// No input answers: the machine's own input (false where the machine has
// one), or a virtual input that opens none.
bool without_an_input_device(bool machine)
{
    if (!machine) {
        set_voice_input([] { return std::unique_ptr<QIODevice>(); });
        return true;
    }
    if (!QMediaDevices::defaultAudioInput().isNull())
        return false;
    set_voice_input({});
    return true;
}

QString enabled_buttons(voice_recorder& recorder)
{
    QStringList on;
    for (const char* name : {"record", "stopp", "play", "save", "cancel"})
        if (recorder.findChild<QPushButton*>(QLatin1String(name))->isEnabled())
            on << QLatin1String(name);
    return on.join(QLatin1Char(' '));
}

} // namespace

class tst_voice_recorder : public QObject {
    Q_OBJECT

private slots:
    void init() { virtual_input({first_take, second_take}); }
    void cleanup()
    {
        set_voice_input({});
        set_voice_input_format(std::nullopt);
    }

    // An input that refuses the take's format records in its own after the
    // notice; the take is converted: 44.1 kHz, two channels, 16 bits, as
    // long as it was and at its pitch.
    void another_format_is_converted_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("sample");
        QTest::newRow("22.05 kHz, mono, 16 bits") << 22050 << 1 << int(QAudioFormat::Int16);
        QTest::newRow("48 kHz, stereo, float") << 48000 << 2 << int(QAudioFormat::Float);
        QTest::newRow("8 kHz, mono, 8 bits") << 8000 << 1 << int(QAudioFormat::UInt8);
    }
    void another_format_is_converted()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, sample);
        QAudioFormat f;
        f.setSampleRate(rate);
        f.setChannelCount(channels);
        f.setSampleFormat(QAudioFormat::SampleFormat(sample));
        // A fifth of a second of 440 Hz in the input's own format.
        const int frames = rate / 5;
        QByteArray pcm(frames * f.bytesPerFrame(), '\0');
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c) {
                const double v = 0.4 * std::sin(2 * M_PI * 440 * i / double(rate));
                char* at = pcm.data() + i * f.bytesPerFrame() + c * f.bytesPerSample();
                if (f.sampleFormat() == QAudioFormat::Int16)
                    qToLittleEndian(qint16(std::lround(v * 32767)), at);
                else if (f.sampleFormat() == QAudioFormat::Float)
                    qToLittleEndian(float(v), at);
                else
                    *at = char(quint8(std::lround(128 + v * 127)));
            }
        virtual_input({pcm});
        set_voice_input_format(f);
        test::dialogue_recorder said;
        said.start();
        test::when_modal([](QWidget* modal) { press(qobject_cast<voice_recorder*>(modal), {"record", "stopp", "save"}); });
        const voice_take take = record_voice();
        QCOMPARE(said.shown, QStringList{voice_recorder::format_failed});
        const auto back = read_wav(take.wav);
        QVERIFY(back);
        QCOMPARE(back->format, voice_format());
        const qsizetype got = back->pcm.size() / 4;
        QVERIFY2(std::abs(got - 44100 / 5) <= 441 / 5, qPrintable(QString::number(got)));
        // The pitch kept: as many rises through zero as 440 Hz has in a
        // fifth of a second, on both channels alike.
        int rises = 0;
        qint16 before = 0;
        for (qsizetype i = 0; i < got; ++i) {
            const auto left = qFromLittleEndian<qint16>(back->pcm.constData() + i * 4);
            const auto right = qFromLittleEndian<qint16>(back->pcm.constData() + i * 4 + 2);
            QVERIFY2(std::abs(left - right) <= 1, qPrintable(QStringLiteral("%1 %2 at %3").arg(left).arg(right).arg(i)));
            if (before < 0 && left >= 0)
                ++rises;
            before = left;
        }
        QVERIFY2(std::abs(rises - 88) <= 2, qPrintable(QString::number(rises)));
    }

    // A stored voice is played only when its bytes are a WAV sound; other
    // bytes are refused without a player being started.
    void plays_only_wav_bytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("not a sound") << QByteArrayLiteral("BM\x10\x00 not a wave file");
        QTest::newRow("header without samples") << wav_file(QByteArray());
    }
    void plays_only_wav_bytes()
    {
        QFETCH(QByteArray, bytes);
        QObject owner;
        QVERIFY(!play_wav_bytes(bytes, &owner));
        QVERIFY(owner.children().isEmpty());
    }

    // The header of a PCM WAV file and its samples back; a part frame at
    // the end is dropped.
    void wav_bytes_data()
    {
        QTest::addColumn<QByteArray>("pcm");
        QTest::addColumn<int>("kept");
        QTest::newRow("no sound") << QByteArray() << 0;
        QTest::newRow("one frame") << QByteArray("\x01\x02\x03\x04", 4) << 4;
        QTest::newRow("part frame dropped") << QByteArray("\x01\x02\x03\x04\x05", 5) << 4;
        QTest::newRow("a tenth of a second") << first_take << int(first_take.size());
    }
    void wav_bytes()
    {
        QFETCH(QByteArray, pcm);
        QFETCH(int, kept);
        const QByteArray wav = wav_file(pcm);
        QCOMPARE(wav.size(), 44 + kept);
        const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
        const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(u32(4), quint32(36 + kept));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(u32(16), 16u);
        QCOMPARE(u16(20), quint16(1));        // PCM
        QCOMPARE(u16(22), quint16(2));        // channels
        QCOMPARE(u32(24), 44100u);
        QCOMPARE(u32(28), 176400u);           // bytes a second
        QCOMPARE(u16(32), quint16(4));        // block alignment
        QCOMPARE(u16(34), quint16(16));       // bits a sample
        QCOMPARE(wav.mid(36, 4), QByteArray("data"));
        QCOMPARE(u32(40), quint32(kept));
        const auto back = read_wav(wav);
        QVERIFY(back);
        QCOMPARE(back->pcm, pcm.left(kept));
        QCOMPARE(back->format, voice_format());
    }

    void not_a_wav_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = wav_file(first_take);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another file") << QByteArray("BM") + good.mid(2);
        QTest::newRow("cut short") << good.left(good.size() - 10);
        QByteArray compressed = good;
        qToLittleEndian(quint16(2), compressed.data() + 20);
        QTest::newRow("compressed samples") << compressed;
        QByteArray no_format = good;
        no_format.replace(12, 4, "junk");
        QTest::newRow("data before any format") << no_format;
    }
    void not_a_wav()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!read_wav(bytes));
    }

    // The buttons and the status box as a take goes on.
    void buttons_follow_the_take_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("status");
        QTest::newRow("opened") << QStringList() << "record cancel" << "";
        QTest::newRow("recording") << QStringList{"record"} << "record stopp cancel" << " Recording ";
        QTest::newRow("recording again") << QStringList{"record", "record"} << "record stopp cancel" << " Recording ";
        QTest::newRow("stopped") << QStringList{"record", "stopp"} << "play save cancel" << " Stoping ";
        QTest::newRow("playing") << QStringList{"record", "stopp", "play"} << "play save cancel" << " Playing ";
        QTest::newRow("played twice") << QStringList{"record", "stopp", "play", "play"} << "play save cancel"
                                      << " Playing ";
    }
    void buttons_follow_the_take()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, enabled);
        QFETCH(QString, status);
        test::dialogue_recorder said;   // playing on a machine without speakers says so
        said.start();
        voice_recorder recorder;
        press(&recorder, steps);
        QCOMPARE(enabled_buttons(recorder), enabled);
        QCOMPARE(recorder.status_box()->text(), status);
        QCOMPARE(recorder.windowTitle(), QStringLiteral("فرم ذخيره صدا"));
    }

    // Opened modally as a screen opens it: how it closed and the voice it
    // hands back.
    void ends_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("how");
        QTest::addColumn<QByteArray>("sound");
        const int saved = int(voice_take::end::saved), cancelled = int(voice_take::end::cancelled),
                  closed = int(voice_take::end::closed);
        QTest::newRow("saved") << QStringList{"record", "wait", "stopp", "save"} << saved << first_take;
        QTest::newRow("a second take replaces the first")
            << QStringList{"record", "wait", "record", "wait", "stopp", "save"} << saved << second_take;
        QTest::newRow("played, then saved") << QStringList{"record", "stopp", "play", "save"} << saved << first_take;
        QTest::newRow("cancelled after a take") << QStringList{"record", "stopp", "cancel"} << cancelled << QByteArray();
        QTest::newRow("cancelled while recording") << QStringList{"record", "cancel"} << cancelled << QByteArray();
        QTest::newRow("closed after a take") << QStringList{"record", "stopp", "close"} << closed << QByteArray();
        QTest::newRow("closed at once") << QStringList{"close"} << closed << QByteArray();
    }
    void ends()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, how);
        QFETCH(QByteArray, sound);
        test::dialogue_recorder said;
        said.start();
        test::when_modal([steps](QWidget* modal) {
            auto* recorder = qobject_cast<voice_recorder*>(modal);
            QVERIFY(recorder);
            press(recorder, steps);
        });
        const voice_take take = record_voice();
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(int(take.how), how);
        if (sound.isEmpty()) {
            QVERIFY(take.wav.isEmpty());
        } else {
            const auto back = read_wav(take.wav);
            QVERIFY(back);
            QCOMPARE(back->format, voice_format());
            QCOMPARE(back->pcm, sound);
            QCOMPARE(take.wav, wav_file(sound));
        }
    }

    // Two openings, each its own take.
    void each_opening_records_anew()
    {
        QByteArray takes[2];
        for (QByteArray& take : takes) {
            test::when_modal([](QWidget* modal) { press(qobject_cast<voice_recorder*>(modal), {"record", "stopp", "save"}); });
            take = record_voice().wav;
        }
        QCOMPARE(read_wav(takes[0])->pcm, first_take);
        QCOMPARE(read_wav(takes[1])->pcm, second_take);
    }

    // A machine without an audio input: opening says the input cannot be
    // opened, and each step after says what it could not do while the
    // buttons move on as with a take; saving hands back no voice.
    void without_an_input_data()
    {
        QTest::addColumn<bool>("machine");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QStringList>("notices");
        using r = voice_recorder;
        const QStringList opened{r::open_failed};
        const QStringList recorded =
            opened + QStringList{r::open_failed, r::start_failed, r::format_failed, r::record_failed};
        const QStringList stopped = recorded + QStringList{r::stop_failed};
        for (const bool machine : {false, true}) {
            const auto row = [machine](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", machine ? "the machine's own input" : "no input device", name)
                       << machine;
            };
            row("opened") << QStringList() << "record cancel" << opened;
            row("recording") << QStringList{"record"} << "record stopp cancel" << recorded;
            row("stopped") << QStringList{"record", "stopp"} << "play save cancel" << stopped;
            row("played") << QStringList{"record", "stopp", "play"} << "play save cancel"
                          << stopped + QStringList{r::time_failed, r::play_failed};
            row("saved") << QStringList{"record", "stopp", "save"} << "play save cancel"
                         << stopped + QStringList{r::save_failed, r::close_failed};
            row("cancelled") << QStringList{"cancel"} << "record cancel" << opened + QStringList{r::close_failed};
        }
    }
    void without_an_input()
    {
        QFETCH(bool, machine);
        QFETCH(QStringList, steps);
        QFETCH(QString, enabled);
        QFETCH(QStringList, notices);
        if (!without_an_input_device(machine))
            QSKIP("this machine has an audio input");
        test::dialogue_recorder said;
        said.start();
        voice_recorder recorder;
        press(&recorder, steps);
        QCOMPARE(said.shown, notices);
        QCOMPARE(enabled_buttons(recorder), enabled);
        QVERIFY(recorder.result().wav.isEmpty());
    }

    // Opened where no input answers, the recorder comes up with its notice
    // above it, the real notice, within reach: a click on it closes it and
    // the recorder stays up to be closed as the user closes it.
    void opening_notice_stands_above_the_recorder_data()
    {
        QTest::addColumn<bool>("machine");
        QTest::newRow("no input device") << false;
        QTest::newRow("the machine's own input") << true;
    }
    void opening_notice_stands_above_the_recorder()
    {
        QFETCH(bool, machine);
        if (!without_an_input_device(machine))
            QSKIP("this machine has an audio input");
        QWidget screen;
        screen.resize(600, 400);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QApplication::setActiveWindow(&screen);
        voice_recorder recorder(&screen);
        QPointer<QWidget> notice = form_in_reach();
        QVERIFY(notice);
        QVERIFY(notice->findChild<QLabel*>(QStringLiteral("label1"))->text().contains(voice_recorder::open_failed));
        bool above = false, in_reach = false, recorder_up = false;
        QTimer::singleShot(0, &recorder, [&] {
            QTest::qWait(30);
            above = notice && notice->isVisible() && notice->windowHandle()->transientParent() == recorder.windowHandle();
            if (notice)
                QTest::mouseClick(notice->windowHandle(), Qt::LeftButton, {}, QPoint(2, 2));
            QTest::qWait(20);
            in_reach = !notice || !notice->isVisible();
            recorder_up = recorder.isVisible();
            test::click(&recorder, "cancel");
        });
        show_form(&recorder);
        QVERIFY(above);
        QVERIFY(in_reach);
        QVERIFY(recorder_up);
        // Closing says the input could not be closed, above the screen.
        QPointer<QWidget> closing = form_in_reach();
        QVERIFY(closing);
        QVERIFY(closing->findChild<QLabel*>(QStringLiteral("label1"))->text().contains(voice_recorder::close_failed));
        close_form(closing);
    }

    // A stored voice goes to the installed player as the bytes given; the
    // default output again once it is taken away.
    void plays_through_the_installed_player()
    {
        QList<QByteArray> heard;
        set_wav_player([&heard](const QByteArray& wav) {
            heard << wav;
            return true;
        });
        QObject owner;
        const QByteArray wav = wav_file(first_take);
        QVERIFY(play_wav_bytes(wav, &owner));
        QCOMPARE(heard, QList<QByteArray>{wav});
        set_wav_player({});
        if (QMediaDevices::defaultAudioOutput().isNull())
            QVERIFY(!play_wav_bytes(wav, &owner));
        QCOMPARE(heard.size(), 1);
    }

    // The machine's own audio input, where it has one (a sound card, or a
    // virtual source of the sound server): a take of a moment is a WAV
    // with sound in it, and it plays back without a notice.
    void records_from_the_machine_input()
    {
        if (QMediaDevices::defaultAudioInput().isNull())
            QSKIP("this machine has no audio input");
        set_voice_input({});
        test::dialogue_recorder said;
        said.start();
        voice_recorder recorder;
        test::click(&recorder, "record");
        QCOMPARE(recorder.current(), voice_recorder::state::recording);
        QTRY_VERIFY_WITH_TIMEOUT(recorder.samples().size() > recorder.format().bytesForDuration(200000), 5000);
        test::click(&recorder, "stopp");
        test::click(&recorder, "play");   // through the machine's own output
        QCOMPARE(recorder.current(), voice_recorder::state::playing);
        test::click(&recorder, "save");
        QVERIFY(said.shown.isEmpty());
        const auto back = read_wav(recorder.result().wav);
        QVERIFY(back);
        QCOMPARE(back->format, recorder.format());
        QVERIFY(back->pcm.count('\0') < back->pcm.size());   // not silence
    }

    // A take that brought no sound: saving says so and hands back no voice.
    void a_silent_take()
    {
        virtual_input({QByteArray()});
        test::dialogue_recorder said;
        said.start();
        voice_recorder recorder;
        press(&recorder, {"record", "stopp", "save"});
        QCOMPARE(said.shown, QStringList{voice_recorder::save_failed});
        QCOMPARE(int(recorder.result().how), int(voice_take::end::saved));
        QVERIFY(recorder.result().wav.isEmpty());
    }
};

KAVON_TEST_MAIN(tst_voice_recorder)
#include "tst_voice_recorder.moc"
