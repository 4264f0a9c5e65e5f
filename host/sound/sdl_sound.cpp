#include <SDL2/SDL.h>

#include "host/sound/speaker.h"
#include "host/sound/square_wave.h"

namespace host {
namespace {

constexpr int kSampleRate = 44100;
constexpr std::int16_t kAmplitude = 6000;  // well below full scale: a square wave is loud

class SdlSoundSink final : public SoundSink {
 public:
  explicit SdlSoundSink(int sampleRate) : wave_(sampleRate, kAmplitude) {}
  SdlSoundSink(const SdlSoundSink&) = delete;
  SdlSoundSink& operator=(const SdlSoundSink&) = delete;
  ~SdlSoundSink() override {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // The change takes effect at once: the sink plays in real time, whatever the clock says.
  void setTone(std::uint32_t hz, std::uint64_t) override { wave_.setFrequency(hz); }

  static void callback(void* self, Uint8* stream, int len) {
    static_cast<SdlSoundSink*>(self)->wave_.fill(reinterpret_cast<std::int16_t*>(stream),
                                                 static_cast<std::size_t>(len) / 2);
  }

  SquareWave wave_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<SoundSink> openSdlSoundSink() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  // No changes allowed: SDL converts to the device, so the wave's rate and format hold.
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: tone changes are heard promptly
  want.callback = &SdlSoundSink::callback;

  auto sink = std::make_unique<SdlSoundSink>(kSampleRate);
  want.userdata = sink.get();
  SDL_AudioSpec have{};
  sink->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!sink->device_) return nullptr;  // the sink's destructor quits the subsystem
  SDL_PauseAudioDevice(sink->device_, 0);
  return sink;
}

}  // namespace host
