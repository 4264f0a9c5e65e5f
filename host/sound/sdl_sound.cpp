#include <SDL2/SDL.h>

#include "host/sound/speaker.h"
#include "host/sound/tone_stream.h"

namespace host {
namespace {

constexpr int kSampleRate = 44100;
constexpr std::int16_t kAmplitude = 6000;  // well below full scale: a square wave is loud
constexpr Uint16 kBufferSamples = 512;     // about 12 ms a callback

ToneStreamConfig streamConfig() {
  ToneStreamConfig c;
  c.sampleRate = kSampleRate;
  c.amplitude = kAmplitude;
  // Three buffers: the one being played, the one being filled and one of slack for the audio
  // thread's scheduling, about 35 ms in all.
  c.latency = 3 * kBufferSamples;
  return c;
}

class SdlSoundSink final : public SoundSink {
 public:
  SdlSoundSink() : stream_(streamConfig()) {}
  SdlSoundSink(const SdlSoundSink&) = delete;
  SdlSoundSink& operator=(const SdlSoundSink&) = delete;
  ~SdlSoundSink() override {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // The stream places the change at its time, so the program's thread never waits for audio.
  void setTone(std::uint32_t hz, std::uint64_t atMicros) override { stream_.setTone(hz, atMicros); }

  static void callback(void* self, Uint8* stream, int len) {
    static_cast<SdlSoundSink*>(self)->stream_.render(reinterpret_cast<std::int16_t*>(stream),
                                                     static_cast<std::size_t>(len) / 2);
  }

  ToneStream stream_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<SoundSink> openSdlSoundSink() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  // No changes allowed: SDL converts to the device, so the stream's rate, format and buffer
  // size hold.
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = &SdlSoundSink::callback;

  auto sink = std::make_unique<SdlSoundSink>();
  want.userdata = sink.get();
  SDL_AudioSpec have{};
  sink->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!sink->device_) return nullptr;  // the sink's destructor quits the subsystem
  SDL_PauseAudioDevice(sink->device_, 0);
  return sink;
}

}  // namespace host
