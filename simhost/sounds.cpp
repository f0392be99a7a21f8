// The stand-in's sound device: one software audio for every module, on the hooks' timeline.
#include "sounds.h"

#include "module.h"
#include "platform/audio.h"
#include "platform/host_hooks.h"
#include "platform/software_audio.h"
#include "simhost/host.h"
#include "sound_starts.h"
#include "text.h"

extern "C" const VkHostHooks* VkHostHooksGet();

namespace simhost {

namespace {

// The clock the modules read through the hooks, so sounds follow ticks (and `wait`).
platform::SoftwareAudio::Clock HooksClock() {
  const VkHostHooks* hooks = VkHostHooksGet();
  return {[hooks] { return hooks->counter(); }, hooks->counter_frequency()};
}

// The wave file's name of a buffer's label: what follows the last separator.
std::string FileName(const std::string& label) {
  const std::size_t slash = label.find_last_of("\\/");
  return slash == std::string::npos ? label : label.substr(slash + 1);
}

}  // namespace

struct Host::SoundBoard {
  platform::SoftwareAudio audio{HooksClock()};
  bool refused = false;
  SoundStartCounter starts;  // declared after the audio, so it ends first
};

void Host::SoundBoardDeleter::operator()(SoundBoard* board) const { delete board; }

Host::SoundBoard& Host::sounds() const {
  if (!sounds_) sounds_.reset(new SoundBoard);
  return *sounds_;
}

int32_t Host::OpenSoundDevice(uint32_t cooperativeLevel, void** device) {
  std::lock_guard lock(mutex_);
  if (sounds().refused) return platform::audio::kNoDriver;
  platform::AudioDevice* opened = nullptr;
  const int32_t result = sounds().audio.OpenDevice(cooperativeLevel, CallingModule(), &opened);
  if (platform::audio::Succeeded(result)) *device = sounds().starts.Wrap(opened, CallingModule());
  return result;
}

int Host::DropSoundsOf(const Module* module) {
  if (!sounds_) return 0;
  const int dropped = sounds_->audio.DropOwner(module);
  sounds_->starts.DropOwner(module);
  return dropped;
}

void Host::SetSoundDeviceRefused(bool refused) {
  std::lock_guard lock(mutex_);
  sounds().refused = refused;
}

int Host::SoundsPlaying() const {
  std::lock_guard lock(mutex_);
  return sounds().audio.PlayingCount();
}

bool Host::Sound(const std::string& name, SoundReading* reading) const {
  std::lock_guard lock(mutex_);
  bool found = false;
  SoundReading r;
  for (const auto& b : sounds().audio.Buffers()) {
    if (!EqualNoCase(FileName(b.label), name)) continue;
    // Several buffers of one name (two modules, or two rows of a bank): any one playing or
    // looping counts, and the volume is that of the first playing one.
    if (!found || (b.playing && !r.playing)) r.volume = b.volume;
    found = true;
    r.playing = r.playing || b.playing;
    r.looping = r.looping || b.looping;
  }
  if (found && reading != nullptr) *reading = r;
  return found;
}

uint64_t Host::SoundStarts(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return sounds().starts.Starts(name);
}

bool Host::MixSoundsInto(const std::string& nativePath, std::string* error) {
  std::lock_guard lock(mutex_);
  if (sounds().audio.Record(nativePath)) return true;
  if (error) *error = "cannot write " + nativePath;
  return false;
}

bool Host::FinishSoundMix() {
  std::lock_guard lock(mutex_);
  return !sounds_ || sounds_->audio.StopRecording();
}

int32_t HookOpenAudio(void*, uint32_t cooperativeLevel, void** device) {
  Host* host = Host::Current();
  if (host == nullptr || device == nullptr) return platform::audio::kNoDriver;
  return host->OpenSoundDevice(cooperativeLevel, device);
}

}  // namespace simhost
