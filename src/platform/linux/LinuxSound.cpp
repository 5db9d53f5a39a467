/*
 * Plays a WAV file through a QSoundEffect and sine tones through a QAudioSink; the two share no
 * state, so stopping one leaves the other sounding. Beep starts a tone at once or keeps it as the
 * single waiting tone, and startTone arms an end timer that calls toneEnded, which starts the
 * waiting tone in turn. The default timer fires only from the event loop, so Beep also compares
 * the clock with the tone's end and catches up when the timer is late.
 */
#include "platform/linux/LinuxSound.h"

#include "platform/Win32Types.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/AnsiArgument.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <numbers>

namespace wl::platform {

namespace {

constexpr std::uint32_t ERROR_BAD_FORMAT = 11;
constexpr std::uint32_t LowestTone = 37;
constexpr std::uint32_t HighestTone = 32767;
// Peak as a share of full scale: 0.3 comes to 9830 in 16-bit samples.
constexpr double ToneLevel = 0.3;
constexpr int RampMs = 5; // fade in and out so that the tone starts and ends without a click

// 0 when the file is a readable RIFF/WAVE file, else the error code.
std::uint32_t checkWave(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return win32::ERROR_FILE_NOT_FOUND;
    // The 12 bytes are "RIFF", a four-byte size that is not checked here, and "WAVE" at offset 8.
    // Nothing after them is looked at.
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return ERROR_BAD_FORMAT;
    return 0;
}

// Appends one sample as raw bytes in the machine's own order. The value must stay within -1 to 1,
// since the scaled result is cast without clamping.
void appendSample(QByteArray& pcm, const QAudioFormat& format, double value)
{
    switch (format.sampleFormat()) {
    case QAudioFormat::UInt8: {
        // Unsigned samples are silent at mid-scale: 0 becomes 128, 0.3 becomes 166 and -1 becomes
        // 0.
        const auto s = static_cast<quint8>(std::lround(127.5 + value * 127.5));
        pcm.append(reinterpret_cast<const char*>(&s), sizeof s);
        break;
    }
    case QAudioFormat::Int16: {
        const auto s = static_cast<qint16>(std::lround(value * 32767.0));
        pcm.append(reinterpret_cast<const char*>(&s), sizeof s);
        break;
    }
    case QAudioFormat::Int32: {
        const auto s = static_cast<qint32>(std::llround(value * 2147483647.0));
        pcm.append(reinterpret_cast<const char*>(&s), sizeof s);
        break;
    }
    case QAudioFormat::Float: {
        const auto s = static_cast<float>(value);
        pcm.append(reinterpret_cast<const char*>(&s), sizeof s);
        break;
    }
    default:
        break;
    }
}

QByteArray sineTone(const QAudioFormat& format, std::uint32_t frequencyHz, std::uint32_t durationMs)
{
    const int rate = format.sampleRate();
    // Multiplied in 64 bits: 100000 ms at 44100 Hz gives 4410000000, too large for 32 bits, before
    // the division brings it to 4410000 frames.
    const qint64 frames = static_cast<qint64>(rate) * durationMs / 1000;
    // At 44100 Hz a fade takes 220 frames. A 5 ms tone has only 220 in all, so each fade shrinks
    // to 110 and the two never overlap.
    const qint64 ramp = std::min<qint64>(static_cast<qint64>(rate) * RampMs / 1000, frames / 2);
    QByteArray pcm;
    pcm.reserve(static_cast<qsizetype>(frames * format.bytesPerFrame()));
    for (qint64 i = 0; i < frames; ++i) {
        double level = ToneLevel;
        if (ramp > 0 && i < ramp)
            level *= static_cast<double>(i) / ramp;
        else if (ramp > 0 && frames - i < ramp)
            level *= static_cast<double>(frames - i) / ramp;
        const double value = level * std::sin(2.0 * std::numbers::pi * frequencyHz * i / rate);
        // Channels are interleaved, so each frame repeats the same value once per channel.
        for (int c = 0; c < format.channelCount(); ++c)
            appendSample(pcm, format, value);
    }
    return pcm;
}

class QtEndTimer final : public LinuxSound::EndTimer {
public:
    QtEndTimer()
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_due)
                m_due();
        });
    }
    void arm(std::int64_t ms, std::function<void()> due) override
    {
        // Starting a running QTimer restarts it, so a new arm replaces the one before. A negative
        // wait, for an end already past, becomes 0.
        m_due = std::move(due);
        m_timer.start(static_cast<int>(std::max<std::int64_t>(ms, 0)));
    }
    void disarm() override { m_timer.stop(); }

private:
    QTimer m_timer;
    std::function<void()> m_due;
};

} // namespace

LinuxSound::LinuxSound()
    : m_systemClock(std::make_unique<SystemClock>()), m_clock(*m_systemClock),
      m_endTimer(std::make_unique<QtEndTimer>())
{
}

// The clock is held by reference and must outlive this object; a null end timer is replaced by the
// Qt one.
LinuxSound::LinuxSound(IClock& clock, std::unique_ptr<EndTimer> endTimer)
    : m_clock(clock), m_endTimer(endTimer ? std::move(endTimer) : std::make_unique<QtEndTimer>())
{
}

LinuxSound::~LinuxSound()
{
    // The callback holds a plain this pointer, so it is disarmed before the tone's members go.
    m_endTimer->disarm();
    stopTone();
}

void LinuxSound::stopTone()
{
    // Both sinks go before the buffers they read from.
    for (std::unique_ptr<QAudioSink>* sink : {&m_toneSink, &m_lastToneSink}) {
        if (*sink)
            (*sink)->stop();
        sink->reset();
    }
    m_tone.reset();
    m_lastTone.reset();
}

void LinuxSound::stop()
{
    if (m_effect)
        m_effect->stop();
    m_effect.reset();
    m_playing.clear();
}

CallResult LinuxSound::PlaySoundA(const std::optional<std::string>& name, std::uint32_t flags)
{
    if (!name) {
        stop();
        return {};
    }
    const QString path = fromAnsiArgument(*name);
    if (path.isEmpty())
        return {false, win32::ERROR_FILE_NOT_FOUND};
    // Checked before stop(), so a call that fails leaves the current sound playing.
    if (const std::uint32_t error = checkWave(path))
        return {false, error};

    stop();
    m_playing = QFileInfo(path).absoluteFilePath();
    if (QMediaDevices::audioOutputs().isEmpty())
        return {};
    m_effect = std::make_unique<QSoundEffect>();
    m_effect->setSource(QUrl::fromLocalFile(m_playing));
    m_effect->setLoopCount((flags & win32::SND_LOOP) ? QSoundEffect::Infinite : 1);
    m_effect->play();
    return {};
}

bool LinuxSound::Beep(std::uint32_t frequencyHz, std::uint32_t durationMs)
{
    if (frequencyHz < LowestTone || frequencyHz > HighestTone)
        return false;
    // Example: with a 500 ms tone started at 0, a Beep at 100 waits and one at 200 is dropped. If
    // the timer has not fired by 600, the Beep made then starts the waiting tone first and takes
    // the waiting place itself.
    const std::int64_t now = m_clock.monotonicMs();
    // A tone whose end passed while the thread was busy has ended, and the waiting one followed it.
    if (m_sounding && now >= m_toneEndsMs)
        toneEnded();
    if (m_sounding) {
        if (!m_waiting)
            m_waiting = Tone{frequencyHz, durationMs};
        return true;
    }
    startTone({frequencyHz, durationMs}, now);
    return true;
}

void LinuxSound::CancelBeeps()
{
    m_waiting.reset();
    m_endTimer->disarm();
    m_sounding = false;
    stopTone();
}

void LinuxSound::toneEnded()
{
    m_sounding = false;
    if (!m_waiting)
        return;
    // Copied out and cleared before the start, so the waiting place is free for the next Beep.
    const Tone next = *m_waiting;
    m_waiting.reset();
    startTone(next, m_clock.monotonicMs());
}

void LinuxSound::startTone(const Tone& tone, std::int64_t now)
{
    m_sounding = true;
    m_toneEndsMs = now + tone.durationMs;
    ++m_tonesStarted;
    // Armed before the device is looked at, so a tone that ends up as the bell still takes its
    // full time and the waiting one follows. Reading the clock again takes off the time spent
    // since now was read.
    m_endTimer->arm(m_toneEndsMs - m_clock.monotonicMs(), [this] { toneEnded(); });

    // The tone before plays out what the device holds of it; any older one is silent by now.
    if (m_lastToneSink)
        m_lastToneSink->stop();
    // The sink is replaced before its buffer: the assignment destroys the older sink while the
    // samples it reads still exist.
    m_lastToneSink = std::move(m_toneSink);
    m_lastTone = std::move(m_tone);

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        QApplication::beep();
        return;
    }
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    // sineTone works from whichever format results, so rate, channel count and sample type may all
    // differ from those asked for.
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();

    // The sink reads the tone from memory on its own; once it has played it all, it is stopped.
    m_tone = std::make_unique<QBuffer>();
    m_tone->setData(sineTone(format, tone.frequencyHz, tone.durationMs));
    m_tone->open(QIODevice::ReadOnly);
    m_toneSink = std::make_unique<QAudioSink>(device, format);
    QAudioSink* sink = m_toneSink.get();
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
        if (state == QAudio::IdleState)
            sink->stop();
    });
    sink->start(m_tone.get());
    if (sink->error() != QAudio::NoError) {
        sink->stop();
        QApplication::beep();
    }
}

} // namespace wl::platform
