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
#include <QUrl>
#include <cmath>
#include <numbers>

namespace wl::platform {

namespace {

constexpr std::uint32_t ERROR_BAD_FORMAT = 11;
constexpr std::uint32_t LowestTone = 37;
constexpr std::uint32_t HighestTone = 32767;
constexpr double ToneLevel = 0.3;
constexpr int RampMs = 5; // fade in and out so that the tone starts and ends without a click

// 0 when the file is a readable RIFF/WAVE file, else the error code.
std::uint32_t checkWave(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return win32::ERROR_FILE_NOT_FOUND;
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return ERROR_BAD_FORMAT;
    return 0;
}

void appendSample(QByteArray& pcm, const QAudioFormat& format, double value)
{
    switch (format.sampleFormat()) {
    case QAudioFormat::UInt8: {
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
    const qint64 frames = static_cast<qint64>(rate) * durationMs / 1000;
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
        for (int c = 0; c < format.channelCount(); ++c)
            appendSample(pcm, format, value);
    }
    return pcm;
}

} // namespace

LinuxSound::LinuxSound() : m_systemClock(std::make_unique<SystemClock>()), m_clock(*m_systemClock) {}

LinuxSound::LinuxSound(IClock& clock) : m_clock(clock) {}

LinuxSound::~LinuxSound()
{
    stopTone();
}

void LinuxSound::stopTone()
{
    if (m_toneSink)
        m_toneSink->stop();
    m_toneSink.reset();
    m_tone.reset();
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
    const std::int64_t now = m_clock.monotonicMs();
    if (now < m_toneEndsMs)
        return true;
    stopTone();
    m_toneEndsMs = now + durationMs;
    ++m_tonesStarted;

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        QApplication::beep();
        return true;
    }
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();

    // The sink reads the tone from memory on its own; once it has played it all, it is stopped.
    m_tone = std::make_unique<QBuffer>();
    m_tone->setData(sineTone(format, frequencyHz, durationMs));
    m_tone->open(QIODevice::ReadOnly);
    m_toneSink = std::make_unique<QAudioSink>(device, format);
    QAudioSink* sink = m_toneSink.get();
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
        if (state == QAudio::IdleState)
            sink->stop();
    });
    sink->start(m_tone.get());
    if (sink->error() != QAudio::NoError) {
        stopTone();
        QApplication::beep();
    }
    return true;
}

} // namespace wl::platform
