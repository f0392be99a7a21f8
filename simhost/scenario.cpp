// The scenario language's tables of commands and queries with their handlers, and the runner.
#include "simhost/scenario.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "frame/convert.h"
#include "joystick.h"
#include "radio.h"
#include "scenario_files.h"
#include "simhost/scenario_language.h"

namespace fs = std::filesystem;

namespace simhost {

// What a running command works on.
struct ScriptContext {
  // Every field but lineNo is a reference. The runner builds a fresh context for each statement,
  // so the host, the streams, the script's name and its folder only need to outlive that one
  // handler call.
  Host& host;
  std::ostream& out;
  std::ostream& err;
  const std::string& scriptName;
  const std::string& baseDir;
  int lineNo;
  // held and failed point at the runner's own counters, so the tallies RunExpect adds survive the
  // context and carry over into later runs on the same runner.
  int& held;
  int& failed;

  // A file the script names: relative names are relative to the script's folder.
  fs::path Local(const std::string& w) const {
    // Example: with baseDir "scripts", the word "data/a.bin" becomes "scripts/data/a.bin", while
    // an absolute word comes back unchanged. Paths in commands are therefore relative to the
    // script, not to the process's current folder.
    fs::path p(w);
    return p.is_absolute() ? p : fs::path(baseDir) / p;
  }
};

namespace {

// A distinct type for the failures Check raises. The runner catches std::exception, so any other
// standard exception thrown from a host or filesystem call ends the script the same way.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Every command reports failure by throwing here, and the runner prints the message and stops the
// script with kScenarioError. Callers pass an `error` string that the call in the same argument
// list fills in. This works because the string is bound by reference and only read inside the
// body, after both arguments have been evaluated.
void Check(bool ok, const std::string& error) {
  if (!ok) throw ScriptError(error);
}

// The conversion to uint32_t is modular, so a negative integer wraps into 32 bits: -1 gives
// 4294967295. Ids, key values and handler arguments all go through it.
uint32_t U32(const Argument& a) { return static_cast<uint32_t>(a.integer); }
// Narrows to int for counts, indices and slot numbers.
int Int(const Argument& a) { return static_cast<int>(a.integer); }

// A flight path as the simulator would hand it: relative paths lie below the simulator folder.
std::string FlightPath(const Host& host, const std::string& w) {
  // An absolute path, or one with a drive letter as its second character such as
  // "C:\flights\a.flt", is handed on as written. The size check keeps a one-character word from
  // indexing past its end. Anything else is placed below the simulator folder.
  if (fs::path(w).is_absolute() || (w.size() > 1 && w[1] == ':')) return w;
  return host.PathBelowFolder(w);
}

// ---- commands -----------------------------------------------------------------------------------

void RunFolder(ScriptContext& c, const Statement& s) {
  std::string error;
  // The folder word is resolved against the script's folder before the host sees it.
  Check(c.host.SetFolder(c.Local(s.args[0].word).string(), &error), error);
}

void RunCopy(ScriptContext& c, const Statement& s) {
  // The source is relative to the script's folder and the target lies below the simulator folder.
  // Errors from create_directories are ignored here: if the parent cannot be made, the output
  // stream fails to open and the check after the write reports it.
  const fs::path to = c.host.PathBelowFolder(s.args[1].word);
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  // Read whole, then written over the target: the Windows runtime's copy_file refuses an
  // existing target even when told to overwrite it.
  std::ifstream in(c.Local(s.args[0].word), std::ios::binary);
  // good() is false when the file did not open, for example when the source is missing.
  Check(in.good(), "cannot copy " + s.args[0].word + ": it does not open");
  // The whole file is read into memory first. An empty source just leaves the buffer empty and is
  // copied as an empty target.
  std::ostringstream bytes;
  bytes << in.rdbuf();
  Check(!in.bad(), "cannot copy " + s.args[0].word + ": it does not read");
  // trunc drops the old target's contents, so a shorter source does not leave the tail of an
  // earlier file behind.
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << bytes.str();
  // Flushing before the check makes a failed write of buffered bytes show up in good() rather than
  // vanishing when the stream is destroyed.
  out.flush();
  Check(out.good(), "cannot copy " + s.args[0].word + " to " + s.args[1].word);
}

void RunMkdir(ScriptContext& c, const Statement& s) {
  std::string error;
  // Creation and its error message come from MakeFolderBelow. The script only turns a false result
  // into a script error.
  Check(MakeFolderBelow(c.host, s.args[0].word, &error), error);
}

void RunLoad(ScriptContext& c, const Statement& s) {
  std::string error;
  // A refused load, for example a library already loaded under another name, ends the script with
  // the host's message.
  Check(c.host.LoadModule(s.args[0].word, &error), error);
}

void RunUnload(ScriptContext& c, const Statement& s) {
  std::string error;
  Check(c.host.UnloadModule(s.args[0].word, &error), error);
}

void RunTick(ScriptContext& c, const Statement& s) {
  // N is optional in the table, which is why args[0] is read only when present. Without it, one
  // tick is advanced.
  c.host.Tick(s.args.empty() ? 1 : Int(s.args[0]));
}

void RunPoll(ScriptContext& c, const Statement& s) {
  // Same default as tick, but the host calls the callbacks without moving simulation time.
  c.host.Poll(s.args.empty() ? 1 : Int(s.args[0]));
}

void RunToken(ScriptContext& c, const Statement& s) {
  // The value is taken as a double, whatever the token's own type.
  c.host.SetToken(U32(s.args[0]), s.args[1].number);
}

// The user aircraft's position in the simulator's encodings: latitude in tokens 71 as metres of
// the meridian (40,007,000 m a turn), longitude in 72 as a 48-bit turn, altitude in 73 in metres.
void RunPosition(ScriptContext& c, const Statement& s) {
  // Latitude becomes metres along the 40,007,000 m meridian: 45 degrees gives 5,001,750. Longitude
  // becomes a fraction of 2^48 per turn: 90 degrees gives 70,368,744,177,664, and a negative
  // longitude gives a negative token. Altitude is stored as given, in metres.
  c.host.SetToken(71, s.args[0].number * 40007000.0 / 360.0);
  c.host.SetToken(72, s.args[1].number * 281474976710656.0 / 360.0);
  c.host.SetToken(73, s.args[2].number);
}

void RunAircraftVar(ScriptContext& c, const Statement& s) {
  // Without UNITS an empty string is passed, and per the table's help the host then reads the
  // value in any units.
  c.host.SetAircraftVar(U32(s.args[0]), U32(s.args[1]), s.args[2].number,
                        s.args.size() > 3 ? s.args[3].word : std::string());
}

void RunNamed(ScriptContext& c, const Statement& s) {
  c.host.SetNamedValue(s.args[0].word, s.args[1].number);
}

void RunVar(ScriptContext& c, const Statement& s) {
  // False means no module published a writable variable under that name.
  Check(c.host.SetPublishedValue(s.args[0].word, s.args[1].number),
        "no writable published variable " + s.args[0].word);
}

void RunPublish(ScriptContext& c, const Statement& s) {
  std::string error;
  // The keyword `handler` takes precedence over a numeric value, and a handler takes no third word
  // such as `int`.
  if (s.args[1].word == "handler") {
    Check(s.args.size() == 2, "a handler has no type: publish NAME handler");
    Check(c.host.PublishStandInHandler(s.args[0].word, &error), error);
    return;
  }
  // A third argument can only be the optional `int` keyword, so its presence selects a 32-bit
  // integer; otherwise the value is published as a double.
  const bool isInt = s.args.size() == 3;
  Check(c.host.PublishStandIn(s.args[0].word, s.args[1].number, isInt, &error), error);
}

void RunWithdraw(ScriptContext& c, const Statement& s) {
  std::string error;
  Check(c.host.WithdrawStandIn(s.args[0].word, &error), error);
}

void RunCall(ScriptContext& c, const Statement& s) {
  std::string error;
  // Each value is wrapped to 32 bits and then read back as signed, so 4294967295 and -1 both reach
  // the handler as -1.
  Check(c.host.CallHandler(s.args[0].word, static_cast<int32_t>(U32(s.args[1])),
                           static_cast<int32_t>(U32(s.args[2])),
                           static_cast<int32_t>(U32(s.args[3])), &error),
        error);
}

void RunKey(ScriptContext& c, const Statement& s) {
  // The key value goes through the same 32-bit wrap as the id.
  c.host.SendKey(U32(s.args[0]), U32(s.args[1]));
}

void RunOption(ScriptContext& c, const Statement& s) { c.host.SetOption(s.args[0].on); }

void RunAircraft(ScriptContext& c, const Statement& s) { c.host.SetAircraftPresent(s.args[0].on); }

// Used for words the table types only as text or names, such as weather's MBAR|none and the free
// text after it.
double NumberOrError(const std::string& word) {
  const auto v = ParseNumber(word);
  Check(v.has_value(), "not a number: " + word);
  return *v;
}

// weather MBAR TEMP DEW [rain|snow N], or weather none.
void RunWeather(ScriptContext& c, const Statement& s) {
  // s.words[0] is "weather" and [1] is MBAR or `none`, so rest starts at index 2 and holds TEMP,
  // DEW and the optional pair.
  const std::string usage = "usage: weather MBAR TEMP DEW [rain|snow N], or weather none";
  const std::vector<std::string> rest(s.words.begin() + 2, s.words.end());
  // `none` must stand alone. It clears the report instead of setting one.
  if (s.args[0].word == "none") {
    Check(rest.empty(), usage);
    c.host.ClearWeather();
    return;
  }
  // The only accepted shapes are TEMP DEW (2 words) or TEMP DEW rain|snow N (4 words).
  Check(rest.size() == 2 || rest.size() == 4, usage);
  Host::WeatherReport report;
  report.pressureMbar = NumberOrError(s.args[0].word);
  report.temperature = NumberOrError(rest[0]);
  report.dewPoint = NumberOrError(rest[1]);
  if (rest.size() == 4) {
    Check(rest[2] == "rain" || rest[2] == "snow", usage);
    const double n = NumberOrError(rest[3]);
    // The equality tests admit only whole numbers: 3 passes, while 2.5 or 6 fail with the range
    // message.
    Check(n == 0 || n == 1 || n == 2 || n == 3 || n == 4 || n == 5,
          "precipitation intensity 0..5: " + rest[3]);
    // The intensity is set only when rain or snow was given, and the cast is exact because n was
    // already checked to be whole.
    report.precipitation = rest[2] == "rain" ? sdk::kPrecipitationRain : sdk::kPrecipitationSnow;
    report.intensity = static_cast<int32_t>(n);
  }
  c.host.SetWeather(report);
}

void RunHostState(ScriptContext& c, const Statement& s) { c.host.SetHostState(U32(s.args[0])); }

// The user aircraft's fields by the words that scripts use for them.
Host::AircraftField ThrustField(const std::string& which) {
  // Shared by the thrust command and the thrust query, so both accept the same two words.
  Check(which == "u" || which == "x", "thrust u or x, not " + which);
  return which == "u" ? Host::AircraftField::kThrustU : Host::AircraftField::kThrustX;
}

void SetAircraftField(ScriptContext& c, Host::AircraftField field, int index, double value,
                      const std::string& what) {
  // The index is checked by the host. `what` names the valid range for the message, for example
  // "no tank 9 (0..7)".
  Check(c.host.SetUserAircraftValue(field, index, value), "no " + what);
}

void RunTank(ScriptContext& c, const Statement& s) {
  // Fuel in pounds, tank index 0..7 as the message gives it.
  SetAircraftField(c, Host::AircraftField::kTank, Int(s.args[0]), s.args[1].number,
                   "tank " + s.args[0].word + " (0..7)");
}

void RunEngineRec(ScriptContext& c, const Statement& s) {
  SetAircraftField(c, Host::AircraftField::kEngineRecord, Int(s.args[0]), s.args[1].number,
                   "engine record " + s.args[0].word + " (0..2)");
}

void RunThrust(ScriptContext& c, const Statement& s) {
  // The thrust fields take no index, so 0 is passed.
  SetAircraftField(c, ThrustField(s.args[0].word), 0, s.args[1].number, "thrust field");
}

void RunHydraulic(ScriptContext& c, const Statement& s) {
  SetAircraftField(c, Host::AircraftField::kHydraulic, Int(s.args[0]), s.args[1].number,
                   "hydraulic system " + s.args[0].word + " (1..3)");
}

// traffic add|set|remove|fail ID [VARIABLE VALUE]...: the words after the id, quotes removed, so
// that variable names with blanks can be quoted.
void RunTraffic(ScriptContext& c, const Statement& s) {
  // s.words holds "traffic", the action and the id, so rest begins at index 3 and keeps the quoted
  // names whole.
  const std::string& action = s.args[0].word;
  const uint32_t id = U32(s.args[1]);
  const std::vector<std::string> rest(s.words.begin() + 3, s.words.end());
  std::string error;
  if (action == "add") {
    // Values come in VARIABLE VALUE pairs, so an odd count is a usage error before anything is
    // added.
    Check(rest.size() % 2 == 0, "usage: traffic add ID [VARIABLE VALUE]...");
    // The object is added first, then each pair is set in order. If any set fails, the object is
    // removed again so a failed add leaves nothing behind. The removal gets no error string, which
    // keeps the set's message in `error` for the Check that follows.
    Check(c.host.AddTraffic(id, &error), error);
    for (std::size_t i = 0; i < rest.size(); i += 2) {
      if (!c.host.SetTrafficValue(id, rest[i], rest[i + 1], &error)) {
        c.host.RemoveTraffic(id, nullptr);
        Check(false, error);
      }
    }
  } else if (action == "set") {
    Check(rest.size() == 2, "usage: traffic set ID VARIABLE VALUE");
    Check(c.host.SetTrafficValue(id, rest[0], rest[1], &error), error);
  } else if (action == "remove") {
    Check(rest.empty(), "usage: traffic remove ID");
    Check(c.host.RemoveTraffic(id, &error), error);
  } else if (action == "fail") {
    Check(rest.size() == 1, "usage: traffic fail ID VARIABLE");
    Check(c.host.FailTrafficValue(id, rest[0], &error), error);
  } else {
    Check(false, "traffic: add, set, remove or fail, not " + action);
  }
}

// joystick add|axis|button|hat|unplug ...: the controllers the modules find.
void RunJoystick(ScriptContext& c, const Statement& s) {
  // rest still begins with the action word (add, axis, and so on), which JoystickCommand parses
  // itself.
  const std::vector<std::string> rest(s.words.begin() + 1, s.words.end());
  std::string error;
  Check(JoystickCommand(c.host, rest, &error), error);
}

void RunMultiplayer(ScriptContext& c, const Statement& s) { c.host.SetMultiplayer(s.args[0].on); }

void RunPause(ScriptContext& c, const Statement& s) { c.host.SetPaused(s.args[0].on); }
void RunClock(ScriptContext& c, const Statement& s) {
  const double h = s.args[0].number, m = s.args[1].number, sec = s.args[2].number;
  // The equality tests against std::trunc reject fractions: 7.5 is refused even though it lies
  // within 0..23.
  Check(h >= 0 && h <= 23 && m >= 0 && m <= 59 && sec >= 0 && sec <= 59 && h == std::trunc(h) &&
            m == std::trunc(m) && sec == std::trunc(sec),
        "clock wants whole numbers: hour 0..23, minute and second 0..59");
  c.host.StartClock(static_cast<int>(h), static_cast<int>(m), static_cast<int>(sec));
}
void RunKinematic(ScriptContext& c, const Statement& s) {
  // Any second argument, which per the table can only be `levers`, switches on airspeed following
  // the thrust levers.
  c.host.SetKinematic(s.args[0].on, s.args.size() > 1);
}

void RunWind(ScriptContext& c, const Statement& s) {
  // The direction is not checked, only the speed range.
  Check(s.args[1].number >= 0.0 && s.args[1].number <= 300.0, "wind SPEED: 0..300 knots");
  c.host.SetWind(s.args[0].number, s.args[1].number);
}

void RunAttack(ScriptContext& c, const Statement& s) {
  // The angle range is always checked. KNOTS is optional and is checked only when given; 0 is
  // passed when it is absent.
  Check(s.args[0].number >= -10.0 && s.args[0].number <= 20.0, "attack DEG: -10..20 degrees");
  double knots = 0.0;
  if (s.args.size() > 1) {
    knots = s.args[1].number;
    Check(knots >= 30.0 && knots <= 1000.0, "attack KNOTS: 30..1000 knots");
  }
  c.host.SetAttack(s.args[0].number, knots);
}

void RunGround(ScriptContext& c, const Statement& s) {
  // fabs admits -9000..9000 metres inclusive.
  Check(std::fabs(s.args[0].number) <= 9000.0, "ground ELEV: -9000..9000 metres");
  c.host.SetGroundElevation(s.args[0].number);
}

void RunStation(ScriptContext& c, const Statement& s) {
  std::string error;
  // Every word after "station", kind included, goes to the host, which parses the declaration as
  // ParseStation describes.
  Check(c.host.AddStation({s.words.begin() + 1, s.words.end()}, &error), error);
}

// Time at speed: no gauge frame is drawn in between, so an hour of route takes seconds.
void RunFly(ScriptContext& c, const Statement& s) {
  const double seconds = s.args[0].number;
  Check(seconds >= 0.0 && seconds <= 86400.0, "fly SECONDS: 0..86400");
  // 18 ticks per second, rounded to the nearest tick: 1.5 s gives 27 ticks and 0.03 s gives
  // lround(0.54) = 1. The upper bound of 86400 s gives 1,555,200 ticks, well inside int.
  c.host.Fly(static_cast<int>(std::lround(seconds * 18.0)));
}
// The sense is inverted: `on` means the device is not refused. This affects only modules loaded
// afterwards.
void RunAudio(ScriptContext& c, const Statement& s) { c.host.SetSoundDeviceRefused(!s.args[0].on); }

void RunWait(ScriptContext& c, const Statement& s) {
  // Milliseconds are passed on as given, without a tick.
  c.host.Wait(static_cast<uint64_t>(s.args[0].integer));
}

void RunSettle(ScriptContext& c, const Statement&) {
  std::string error;
  // Fails, per the table's help, when the module threads are not all waiting within the host's
  // limit.
  Check(c.host.Settle(&error), error);
}

void RunPress(ScriptContext& c, const Statement& s) {
  std::string error;
  // The whole KEYS word, for example ctrl+shift+R, is parsed by the host.
  Check(c.host.PressKeys(s.args[0].word, &error), error);
}

void RunFlight(ScriptContext& c, const Statement& s) {
  // The flight path is resolved as the simulator would hand it, not relative to the script.
  c.host.SetFlightPath(FlightPath(c.host, s.args[0].word));
}

void RunSaveFlight(ScriptContext& c, const Statement& s) {
  c.host.SaveFlight(FlightPath(c.host, s.args[0].word));
}

void RunOpen(ScriptContext& c, const Statement& s) {
  std::string error;
  // Fails when no loaded module has that gauge, with the host's message.
  Check(c.host.OpenGaugeByName(s.args[0].word, &error), error);
}

void RunClose(ScriptContext& c, const Statement& s) {
  std::string error;
  Check(c.host.CloseGaugeByName(s.args[0].word, &error), error);
}

void RunClick(ScriptContext& c, const Statement& s) {
  std::string error;
  // The optional fourth argument repeats the event, one click by default. Each click is checked,
  // so the first failure stops the rest, and a count of 0 does nothing.
  const int times = s.args.size() > 3 ? Int(s.args[3]) : 1;
  for (int i = 0; i < times; ++i) {
    Check(c.host.Click(s.args[0].word, s.args[1].area, s.args[2].event, &error), error);
  }
}

void RunHold(ScriptContext& c, const Statement& s) {
  std::string error;
  // The parser accepts any mouse event here, so the restriction to left or right is enforced in
  // the handler.
  Check(s.args[2].event == MouseEvent::kLeft || s.args[2].event == MouseEvent::kRight,
        "hold takes left or right");
  Check(c.host.Hold(s.args[0].word, s.args[1].area, s.args[2].event, Int(s.args[3]), &error),
        error);
}

// Both builds take the same words, so a script runs unchanged. Only non-Windows builds write the
// PNG file.
void RunRender(ScriptContext& c, const Statement& s) {
#if defined(_WIN32)
  // Pictures are drawn by GDI here and not kept for files: the script goes on without one.
  c.out << "render " << s.args[0].word << ": no PNG file in this build\n";
#else
  std::string error;
  Check(c.host.RenderPicture(s.args[0].word, s.args[1].word, &error), error);
#endif
}

void RunBitmap(ScriptContext& c, const Statement& s) {
  const std::string& how = s.args[1].word;
  // Any other word for the action is an error.
  Check(how == "clear" || how == "recreate", "bitmap: clear or recreate, not " + how);
  uint32_t rgb = 0;
  if (s.args.size() > 2) {
    // The colour must convert to a whole number within 24 bits: 0x00FF00 passes, while 16777216 or
    // 1.5 fail. The final equality also rejects values CheckedTrunc would cut down. Without a
    // colour it stays 0.
    Check(frame::CheckedTrunc(s.args[2].number, rgb) && rgb <= 0xFFFFFFu && s.args[2].number == rgb,
          "bitmap COLOUR: 0xRRGGBB");
  }
  std::string error;
  // `recreate` puts a new bitmap behind the same handle; `clear` refills the existing one.
  Check(c.host.ResetPicture(s.args[0].word, how == "recreate", rgb, &error), error);
}

void RunMix(ScriptContext& c, const Statement& s) {
  const std::string& file = s.args[0].word;
#if defined(_WIN32)
  // The Win32 stand-in keeps no recording: the script goes on without one.
  c.out << "mix " << file << ": no wave file in this build\n";
#else
  // On non-Windows builds `off` finishes the mix instead of naming a file.
  if (file == "off") {
    Check(c.host.FinishSoundMix(), "writing the sound mix failed");
    return;
  }
  std::string error;
  Check(c.host.MixSoundsInto(file, &error), error);
#endif
}

void RunSlot(ScriptContext& c, const Statement& s) {
  bool stored = false;
  // Only a false return from WriteSlot stops the script, and the message ties that to no module
  // holding the exchanger.
  Check(c.host.WriteSlot(Int(s.args[0]), s.args[1].number, &stored),
        "no module holds the data exchanger");
}

void RunBusy(ScriptContext& c, const Statement& s) {
  std::string error;
  // `on` holds the slot's guard so every access finds it busy; `off` lets it go.
  Check(c.host.SetSlotBusy(Int(s.args[0]), s.args[1].on, &error), error);
}

void RunProbe(ScriptContext& c, const Statement& s) {
  std::string error;
  Check(c.host.SetProbe(s.args[0].word, s.args[1].word, s.args[2].number, &error), error);
}

void RunEcho(ScriptContext& c, const Statement& s) {
  // The text is optional, and a bare `echo` prints an empty line.
  c.out << (s.args.empty() ? std::string() : s.args[0].word) << "\n";
}

void RunPrint(ScriptContext& c, const Statement& s) {
  // The query was parsed together with the statement. Its spec's ask runs it on the host, and Show
  // renders the answer.
  c.out << s.query.text << " = " << s.query.spec->ask(c.host, s.query.args).Show() << "\n";
}

void RunExpect(ScriptContext& c, const Statement& s) {
  // A failed expectation counts and is reported but does not stop the script. Only the run's final
  // result reflects it.
  const Answer got = s.query.spec->ask(c.host, s.query.args);
  if (s.comparison.HeldBy(got)) {
    ++c.held;
    return;
  }
  ++c.failed;
  std::string text;
  // The statement is rebuilt from its words after "expect", joined by single blanks, so the
  // message shows the words rather than the line's own spacing.
  for (std::size_t i = 1; i < s.words.size(); ++i) text += (i > 1 ? " " : "") + s.words[i];
  c.err << c.scriptName << ":" << c.lineNo << ": expect failed: " << text << " (got " << got.Show()
        << ")\n";
}

// ---- queries ------------------------------------------------------------------------------------

using Args = std::vector<Argument>;

// Every token is answered as a number.
Answer AskToken(Host& h, const Args& a) { return Answer::Number(h.Token(U32(a[0]))); }

Answer AskAircraftVar(Host& h, const Args& a) {
  return Answer::Number(h.AircraftVar(U32(a[0]), U32(a[1])));
}

Answer AskNamed(Host& h, const Args& a) {
  double v = 0.0;
  // A default Answer is what the table calls `none`, given here when the name does not exist.
  return h.NamedValue(a[0].word, &v) ? Answer::Number(v) : Answer{};
}

Answer AskVar(Host& h, const Args& a) {
  double v = 0.0;
  // Same as named, for a variable a module published, read with its type.
  return h.PublishedValue(a[0].word, &v) ? Answer::Number(v) : Answer{};
}

// Shared by the element, text and font queries, so a bad gauge or index is a script error in all
// three.
ElementReading ReadElementOrThrow(Host& h, const Args& a) {
  ElementReading r;
  std::string error;
  Check(h.ReadElement(a[0].word, Int(a[1]), &r, &error), error);
  return r;
}

Answer AskCalls(Host& h, const Args& a) {
  uint64_t calls = 0;
  std::string error;
  // Counts calls to a handler the scenario published, including calls after its withdrawal, as the
  // table says.
  Check(h.HandlerCalls(a[0].word, &calls, &error), error);
  return Answer::Number(static_cast<double>(calls));
}

Answer AskLastCall(Host& h, const Args& a) {
  bool called = false;
  std::array<int32_t, 3> args{};
  std::string error;
  Check(h.HandlerLastCall(a[0].word, &called, &args, &error), error);
  // `none` before the first call. Afterwards the three signed arguments come back as "A B C".
  if (!called) return Answer{};
  return Answer::Text(std::to_string(args[0]) + " " + std::to_string(args[1]) + " " +
                      std::to_string(args[2]));
}

Answer AskElement(Host& h, const Args& a) {
  const ElementReading r = ReadElementOrThrow(h, a);
  // A hidden element answers `hidden` before the axis word is checked.
  if (r.hidden) return Answer::Of(Answer::kHidden);
  // x is the default axis and reads the element's value rather than a horizontal offset.
  const std::string axis = a.size() > 2 ? a[2].word : "x";
  Check(axis == "x" || axis == "y" || axis == "rotation", "expected x, y or rotation: " + axis);
  return Answer::Number(axis == "y" ? r.y : axis == "rotation" ? r.rotation : r.value);
}

Answer AskText(Host& h, const Args& a) {
  const ElementReading r = ReadElementOrThrow(h, a);
  return r.hidden ? Answer::Of(Answer::kHidden) : Answer::Text(r.text);
}

// A colour word as "R,G,B".
std::string ShowRgb(uint32_t color) {
  // Red is the lowest byte, so 0x336699 shows as "153,102,51".
  return std::to_string(color & 0xFF) + "," + std::to_string((color >> 8) & 0xFF) + "," +
         std::to_string((color >> 16) & 0xFF);
}

Answer AskFont(Host& h, const Args& a) {
  const ElementReading r = ReadElementOrThrow(h, a);
  // An element with no font face shows as `default`. The colours are rendered by ShowRgb with red
  // first.
  return Answer::Text((r.fontFace.empty() ? std::string("default") : r.fontFace) + " " +
                      std::to_string(r.fontWeight) + " " + ShowRgb(r.foreColor) + " on " +
                      ShowRgb(r.backColor));
}

Answer AskTooltip(Host& h, const Args& a) {
  std::string text, error;
  // The area word may be a point or an area. The host formats the tooltip's inserts.
  Check(h.Tooltip(a[0].word, a[1].area, &text, &error), error);
  return Answer::Text(text);
}

Answer AskFlags(Host& h, const Args& a) {
  uint32_t flags = 0;
  std::string error;
  // The flags are read as they stand; no callback runs.
  Check(h.ElementFlags(a[0].word, Int(a[1]), &flags, &error), error);
  return Answer::Number(flags);
}

// -1 before the first mouse function, as the table says.
Answer AskLastClick(Host& h, const Args&) { return Answer::Number(h.LastClickResult()); }

Answer AskSaved(Host& h, const Args& a) {
  double v = 0.0;
  bool found = false;
  std::string error;
  // A true return answers the value. A false return with no error means the key is missing and
  // answers `none`. A false return with an error message is a script error.
  if (h.SavedValue(a[0].word, &v, &found, &error)) return Answer::Number(v);
  Check(error.empty(), error);
  return Answer{};
}

Answer AskKeys(Host& h, const Args& a) {
  return Answer::Number(static_cast<double>(h.KeyCount(U32(a[0]))));
}

Answer AskLastKey(Host& h, const Args& a) {
  uint32_t v = 0;
  // `none` before the first send. Otherwise the value is read back as signed, so one sent as
  // 4294967295 shows -1.
  if (!h.LastKey(U32(a[0]), &v)) return Answer{};
  return Answer::Number(static_cast<int32_t>(v));
}

Answer AskSent(Host& h, const Args& a) {
  // Counts sends of ID with exactly that wrapped value.
  return Answer::Number(static_cast<double>(h.KeySentCount(U32(a[0]), U32(a[1]))));
}

// 1 while the panel window is open, 0 otherwise.
Answer AskWindow(Host& h, const Args& a) { return Answer::Number(h.WindowOpen(U32(a[0])) ? 1 : 0); }

Answer AskToggles(Host& h, const Args& a) {
  // The number of toggles, not the current state.
  return Answer::Number(static_cast<double>(h.WindowToggles(U32(a[0]))));
}

Answer AskRecord(Host& h, const Args& a) {
  int32_t v = 0;
  // Fails when the record is missing or has no word at that offset.
  Check(h.AircraftRecordWord(U32(a[0]), U32(a[1]), &v),
        "no aircraft record " + a[0].word + " with a word at " + a[1].word);
  return Answer::Number(v);
}

Answer AskGauge(Host& h, const Args& a) { return Answer::Number(h.HasGauge(a[0].word) ? 1 : 0); }

Answer AskSlot(Host& h, const Args& a) {
  double v = 0.0;
  // False from ReadSlot gives `none`. Per the table, that is when no module holds the exchanger.
  return h.ReadSlot(Int(a[0]), &v) ? Answer::Number(v) : Answer{};
}

Answer AskProbe(Host& h, const Args& a) {
  double v = 0.0;
  std::string error;
  // Unknown modules or names are errors from the host.
  Check(h.Probe(a[0].word, a[1].word, &v, &error), error);
  return Answer::Number(v);
}

// The host option as 1 or 0.
Answer AskOption(Host& h, const Args&) { return Answer::Number(h.Option() ? 1 : 0); }
Answer AskSteering(Host& h, const Args&) { return Answer::Number(h.SteeringAngle()); }

// The user aircraft's latitude and longitude in degrees, from tokens 71 and 72 (the encodings of
// `position`; a longitude past 180 degrees east is west).
struct LatLon {
  // Degrees north and degrees east, the same units as the distance and offtrack arguments.
  double lat, lon;
};
LatLon AircraftLatLon(Host& h) {
  // The inverse of RunPosition. A token 71 of 5,001,750 reads as 45 degrees. A longitude token of
  // three quarters of 2^48 reads as 270 degrees, which Wrap180 turns into -90.
  return {h.Token(71) / 40007000.0 * 360.0, Wrap180(h.Token(72) / 281474976710656.0 * 360.0)};
}
Answer AskDistance(Host& h, const Args& a) {
  const LatLon p = AircraftLatLon(h);
  // The great-circle distance in metres from the aircraft to the given point.
  return Answer::Number(GroundDistance(p.lat, p.lon, a[0].number, a[1].number));
}
Answer AskOffTrack(Host& h, const Args& a) {
  const LatLon p = AircraftLatLon(h);
  // The aircraft is point P. The sign is positive when it lies right of the direction from the
  // first point to the second.
  return Answer::Number(CrossTrackDistance(a[0].number, a[1].number, a[2].number, a[3].number,
                                           p.lat, p.lon));
}

Answer AircraftField(Host& h, Host::AircraftField field, int index, const std::string& what) {
  double v = 0.0;
  // The read-side twin of SetAircraftField: the host checks the index, and `what` names the range
  // in the message.
  Check(h.UserAircraftValue(field, index, &v), "no " + what);
  return Answer::Number(v);
}

Answer AskTank(Host& h, const Args& a) {
  return AircraftField(h, Host::AircraftField::kTank, Int(a[0]), "tank " + a[0].word + " (0..7)");
}

Answer AskEngineRec(Host& h, const Args& a) {
  return AircraftField(h, Host::AircraftField::kEngineRecord, Int(a[0]),
                       "engine record " + a[0].word + " (0..2)");
}

Answer AskThrust(Host& h, const Args& a) {
  // Uses the same u/x check as the thrust command.
  return AircraftField(h, ThrustField(a[0].word), 0, "thrust field");
}

Answer AskHydraulic(Host& h, const Args& a) {
  return AircraftField(h, Host::AircraftField::kHydraulic, Int(a[0]),
                       "hydraulic system " + a[0].word + " (1..3)");
}

Answer AskFriction(Host& h, const Args&) {
  // Friction takes no index, so 0 is passed.
  return AircraftField(h, Host::AircraftField::kFriction, 0, "friction");
}
Answer AskPixel(Host& h, const Args& a) {
  // A full area word is refused; only an X,Y point names a pixel.
  Check(a[1].area.isPoint, "pixel GAUGE X,Y takes a point, not " + a[1].word);
  uint32_t rgb = 0;
  std::string error;
  // The colour is returned in the same 0xRRGGBB form the bitmap command takes.
  Check(h.PicturePixel(a[0].word, a[1].area.x, a[1].area.y, &rgb, &error), error);
  return Answer::Number(rgb);
}

Answer AskDrawn(Host& h, const Args& a) {
  int count = 0;
  std::string error;
  // Counts exact matches of TEXT in the last picture the host kept.
  Check(h.PictureTextCount(a[0].word, a[1].word, &count, &error), error);
  return Answer::Number(count);
}

Answer AskPlays(Host& h, const Args& a) {
  // Per the table, starts while a sound already plays are not counted.
  return Answer::Number(static_cast<double>(h.SoundStarts(a[0].word)));
}

// Simulation time in seconds, which stands still while paused.
Answer AskTime(Host& h, const Args&) { return Answer::Number(h.SimSeconds()); }
Answer AskLeftovers(Host& h, const Args&) { return Answer::Number(h.leftovers()); }
// Sounds the modules are playing at this moment.
Answer AskSounds(Host& h, const Args&) { return Answer::Number(h.SoundsPlaying()); }
// 1 set, 0 reset, -1 when no such event exists, as the table says.
Answer AskEvent(Host& h, const Args& a) { return Answer::Number(h.EventState(a[0].word)); }

Answer AskSound(Host& h, const Args& a) {
  const std::string& what = a[1].word;
  // The word is checked before the sound is looked up, so a bad word is a script error even when
  // no module holds that sound.
  Check(what == "playing" || what == "looping" || what == "volume",
        "sound NAME playing, looping or volume, not " + what);
  Host::SoundReading r;
  // No module holds a sound of that name, so the answer is `none`.
  if (!h.Sound(a[0].word, &r)) return Answer{};
  if (what == "volume") return Answer::Number(r.volume);
  return Answer::Number((what == "playing" ? r.playing : r.looping) ? 1 : 0);
}

// ---- the tables ---------------------------------------------------------------------------------

using K = ArgKind;

// Each entry gives the command word, its arguments (kind, label, and true when optional), the help
// text and the handler. Handlers read s.args by position and as the kinds listed here, so an entry
// must stay in step with its handler: RunTick reads args[0] only when args is non-empty because N
// is marked optional.
constexpr CommandSpec kCommands[] = {
    {"folder",
     {{{K::kPath, "PATH"}}},
     "use `PATH` as the simulator folder (created when missing)",
     RunFolder},
    {"copy",
     {{{K::kPath, "SRC"}, {K::kName, "RELPATH"}}},
     "copy a fixture file to `RELPATH` below the simulator folder",
     RunCopy},
    {"mkdir",
     {{{K::kName, "RELPATH"}}},
     "make the folder `RELPATH` below the simulator folder (with its missing parents)",
     RunMkdir},
    {"load",
     {{{K::kName, "MODULE"}}},
     "load a module by name or path and call its initialisation; a library already loaded under "
     "another name is refused",
     RunLoad},
    {"unload",
     {{{K::kName, "MODULE"}}},
     "close its gauges, call its deinitialisation and unload it",
     RunUnload},
    {"tick", {{{K::kCount, "N", true}}}, "advance N ticks (default 1)", RunTick},
    {"poll",
     {{{K::kCount, "N", true}}},
     "call the periodic and secondary callbacks N times (default 1) without moving time",
     RunPoll},
    {"token",
     {{{K::kId, "ID"}, {K::kValue, "VALUE"}}},
     "set a token variable (`token 604 V` sets simulation time)",
     RunToken},
    {"position",
     {{{K::kNumber, "LAT"}, {K::kNumber, "LON"}, {K::kNumber, "ALT"}}},
     "place the user aircraft at `LAT` degrees north, `LON` degrees east and `ALT` metres (tokens "
     "71, 72 and 73 in the simulator's encodings)",
     RunPosition},
    {"aircraftvar",
     {{{K::kId, "ID"}, {K::kId, "INDEX"}, {K::kValue, "VALUE"}, {K::kName, "UNITS", true}}},
     "set an aircraft variable; with `UNITS` it reads as that value in those units only (0 in "
     "any other)",
     RunAircraftVar},
    {"named",
     {{{K::kName, "NAME"}, {K::kValue, "VALUE"}}},
     "set (or create) a named variable",
     RunNamed},
    {"var",
     {{{K::kName, "NAME"}, {K::kValue, "VALUE"}}},
     "write a variable a module published by name, with its published type",
     RunVar},
    {"publish",
     {{{K::kName, "NAME"}, {K::kVarValue, "VALUE|handler"}, {K::kKeyword, "int", true}}},
     "publish a variable by name in another module's place: a double (type 33), with `int` a "
     "32-bit integer (type 20), or `handler`: a handler (type 38) that records its calls; the "
     "stand-in owns the storage and `var NAME VALUE` changes it",
     RunPublish},
    {"withdraw",
     {{{K::kName, "NAME"}}},
     "withdraw a name the scenario published (a variable's storage goes with it)",
     RunWithdraw},
    {"key",
     {{{K::kId, "ID"}, {K::kKeyValue, "VALUE"}}},
     "send a key event as the simulator's own controls would (negative values wrap to 32 bits)",
     RunKey},
    {"call",
     {{{K::kName, "NAME"}, {K::kKeyValue, "A"}, {K::kKeyValue, "B"}, {K::kKeyValue, "C"}}},
     "call the handler a module published as `NAME` with three 32-bit integers, as another "
     "module would",
     RunCall},
    {"option", {{{K::kOnOff, "on|off"}}}, "set the host option of table 0x10", RunOption},
    {"aircraft",
     {{{K::kOnOff, "on|off"}}},
     "whether the simulator gives the aircraft object",
     RunAircraft},
    {"weather",
     {{{K::kName, "MBAR|none"}, {K::kText, "TEMP DEW [rain|snow N]", true}}},
     "what the weather call of table 0x1C answers: pressure in mbar, temperature and dew point "
     "in deg C, and rain or snow of intensity 0..5; `none`: no record (the default); with a "
     "record, token 342 gets the static pressure at the aircraft's altitude (see \"Weather and "
     "host state\")",
     RunWeather},
    {"hoststate", {{{K::kId, "N"}}}, "set the host state word of table 0x02", RunHostState},
    {"tank",
     {{{K::kCount, "N"}, {K::kValue, "VALUE"}}},
     "set fuel tank N (0..7) of the user aircraft's record, pounds",
     RunTank},
    {"enginerec",
     {{{K::kCount, "N"}, {K::kValue, "VALUE"}}},
     "set the double at byte 32 of engine record N (0..2)",
     RunEngineRec},
    {"thrust",
     {{{K::kName, "u|x"}, {K::kValue, "VALUE"}}},
     "set the systems record's double at byte 0x4A4 (`u`) or 0x341 (`x`)",
     RunThrust},
    {"hydraulic",
     {{{K::kCount, "N"}, {K::kValue, "VALUE"}}},
     "set the simulator's pressure of hydraulic system N (1..3), in its unit (kgf/cm2 x "
     "2048.16064453125)",
     RunHydraulic},
    {"traffic",
     {{{K::kName, "add|set|remove|fail"}, {K::kId, "ID"}, {K::kText, "VARIABLE VALUE...", true}}},
     "the traffic interface's objects: `add ID [VARIABLE VALUE]...` an object with values, `set "
     "ID VARIABLE VALUE` one value (a failed read succeeds again), `remove ID`, `fail ID "
     "VARIABLE` makes its reads fail; variables as the traffic module reads them (quoted, or "
     "with underscores for blanks), numbers in their units, `name` the object's name",
     RunTraffic},
    {"joystick",
     {{{K::kName, "add|axis|button|hat|unplug"}, {K::kText, "ARGS...", true}}},
     "the game controllers the modules find: `add NAME GUID AXES BUTTONS HATS` before `load` "
     "(NAME with underscores for blanks, GUID as {8-4-4-4-12}, AXES a comma list of X, Y, Z, Rx, "
     "Ry, Rz, Slider or Other, `-` for none); `axis D FIELD VALUE` (FIELD X, Y, Z, Rx, Ry, Rz, S0 "
     "or S1), `button D B 0|1`, `hat D H VALUE` (hundredths of a degree, -1 centred), `unplug D` "
     "(its polls fail from then on)",
     RunJoystick},
    {"multiplayer",
     {{{K::kOnOff, "on|off"}}},
     "whether the traffic interface reports a multiplayer session",
     RunMultiplayer},
    {"pause",
     {{{K::kOnOff, "on|off"}}},
     "pause the simulation: ticks go on, simulation time (token 604) stands still",
     RunPause},
    {"clock",
     {{{K::kNumber, "H"}, {K::kNumber, "M"}, {K::kNumber, "S"}}},
     "set the simulator's clock of day (tokens 3, 4, 5) and start it: from then on it runs with "
     "simulation time, a second every 18 ticks that are not paused (until then it stands)",
     RunClock},
    {"kinematic",
     {{{K::kOnOff, "on|off"}, {K::kKeyword, "levers", true}}},
     "the simulator's response for closed-loop scenarios (off by default, not a flight model): "
     "each tick the last aileron and elevator values (0x1009F, 0x1009E) roll and pitch the "
     "aircraft, bank turns it at the airspeed of token 61, pitch climbs or descends, and the "
     "aircraft moves over the ground; with `levers` the airspeed follows the thrust levers; "
     "`off` stops the aircraft (ground-velocity tokens 551, 552, 554 and 555 to 0); see "
     "\"The kinematic stand-in\"",
     RunKinematic},
    {"wind",
     {{{K::kNumber, "DIR"}, {K::kNumber, "SPEED"}}},
     "the wind the kinematic aircraft flies in: from DIR degrees true at SPEED knots (default "
     "none)",
     RunWind},
    {"attack",
     {{{K::kNumber, "DEG"}, {K::kNumber, "KNOTS", true}}},
     "the kinematic aircraft's angle of attack, the pitch above its flight path: DEG degrees "
     "(default 0), with KNOTS at that airspeed and growing as the square of KNOTS / airspeed",
     RunAttack},
    {"ground",
     {{{K::kNumber, "ELEV"}}},
     "the flat ground's elevation in metres (default 0): token 2, and the height above the ground "
     "of the kinematic aircraft",
     RunGround},
    {"station",
     {{{K::kName, "vor|ils|dme|ndb|marker"}, {K::kText, "IDENT FREQ LAT LON ELEV ..."}}},
     "declare a radio station; the receivers tuned to it read it from geometry every tick (see "
     "\"Radio stations\")",
     RunStation},
    {"fly",
     {{{K::kNumber, "SECONDS"}}},
     "tick for SECONDS (x 18 ticks) without drawing the open gauges' frames, as with the panel "
     "windows hidden",
     RunFly},
    {"audio",
     {{{K::kOnOff, "on|off"}}},
     "with off, the sound device of modules loaded afterwards fails to open (no sound card)",
     RunAudio},
    {"wait",
     {{{K::kCount, "MS"}}},
     "a stall of the simulator: the modules' clocks (high-resolution counter and millisecond tick "
     "count) move MS milliseconds, with no tick and no change of simulation time",
     RunWait},
    {"settle",
     {},
     "wait until every module thread waits for time or an event (script error after 10 s); "
     "`tick` and `wait` settle by themselves after moving the clocks",
     RunSettle},
    {"press",
     {{{K::kName, "KEYS"}}},
     "press keys for the modules' keyboard hooks on the simulator thread: `ctrl+shift+R` goes "
     "down key by key and up in reverse order (names: ctrl, shift, alt, A-Z, 0-9, F1-F24, space, "
     "enter, esc, tab, 0xNN)",
     RunPress},
    {"flight", {{{K::kName, "PATH"}}}, "set the current flight's path (table 0x2C)", RunFlight},
    {"save-flight",
     {{{K::kName, "PATH"}}},
     "report that the flight was saved to `PATH` (event 38 to every event callback)",
     RunSaveFlight},
    {"open", {{{K::kName, "GAUGE"}}}, "open a panel with that gauge", RunOpen},
    {"close", {{{K::kName, "GAUGE"}}}, "close the panel with that gauge", RunClose},
    {"click",
     {{{K::kName, "GAUGE"}, {K::kArea, "AREA"}, {K::kMouseEvent, "EVENT"}, {K::kCount, "N", true}}},
     "mouse event `left`, `right`, `repeat`, `release`, `leave`, `wheelup` or `wheeldown` on an "
     "area, N times (default 1)",
     RunClick},
    {"hold",
     {{{K::kName, "GAUGE"},
       {K::kArea, "AREA"},
       {K::kMouseEvent, "left|right"},
       {K::kCount, "TICKS"}}},
     "hold a button on an area for TICKS ticks: the click, at each tick one more call with the "
     "plain click flag to an area that asks for repeats, then the release",
     RunHold},
    {"render",
     {{{K::kName, "GAUGE"}, {K::kPath, "FILE"}}},
     "write the last picture of the open gauge's drawing element as a PNG file (relative to the "
     "current folder; the Win32 build says so and writes none)",
     RunRender},
    {"bitmap",
     {{{K::kName, "GAUGE"}, {K::kName, "clear|recreate"}, {K::kNumber, "COLOUR", true}}},
     "what a simulator may do to the open gauge's drawing bitmap behind its back, the handle and "
     "size staying: `clear` fills it with COLOUR (0xRRGGBB, default black), as a device reset "
     "does; `recreate` puts a new bitmap of that colour behind the same handle, as a re-created "
     "window or texture does",
     RunBitmap},
    {"mix",
     {{{K::kPath, "FILE|off"}}},
     "mix every sound the modules play from now on into FILE, a 16-bit stereo wave file at "
     "22050 Hz on the tick clock (relative to the current folder; replaces a mix being written); "
     "`off` finishes it, as does the end of the run (the Win32 build says so and writes none)",
     RunMix},
    {"slot",
     {{{K::kSlot, "N"}, {K::kValue, "VALUE"}}},
     "write exchanger slot N as another module would (refused while busy or outside 0..115; an "
     "error when no module holds the exchanger)",
     RunSlot},
    {"busy",
     {{{K::kSlot, "N"}, {K::kOnOff, "on|off"}}},
     "hold slot N's guard reset, so every access finds the slot busy, or let it go",
     RunBusy},
    {"probe",
     {{{K::kName, "MODULE"}, {K::kName, "NAME"}, {K::kNumber, "VALUE"}}},
     "write a module's internal value (modules export a table of them)",
     RunProbe},
    {"echo", {{{K::kText, "TEXT...", true}}}, "print the text", RunEcho},
    {"print", {{{K::kQuery, "QUERY"}}}, "print `QUERY = value`", RunPrint},
    {"expect",
     {{{K::kQuery, "QUERY"}, {K::kCompare, "OP VALUE [within TOL]"}}},
     "check a query: OP one of `==` `!=` `<` `<=` `>` `>=`",
     RunExpect},
};

// Each entry gives the query word, its arguments in the same form as the commands, a flag, the
// help text and the handler that answers it.
constexpr QuerySpec kQueries[] = {
    {"token", {{{K::kId, "ID"}}}, false, "a token variable", AskToken},
    {"aircraftvar",
     {{{K::kId, "ID"}, {K::kId, "INDEX"}}},
     false,
     "an aircraft variable as it is held, whatever the units a module reads it in",
     AskAircraftVar},
    {"named",
     {{{K::kName, "NAME"}}},
     false,
     "a named variable (`none` when it does not exist)",
     AskNamed},
    {"var",
     {{{K::kName, "NAME"}}},
     false,
     "a variable published by name, read with its type (`none` when not published)",
     AskVar},
    {"calls",
     {{{K::kName, "NAME"}}},
     false,
     "how many times modules called the handler the scenario published as `NAME` (calls after "
     "its withdrawal count too)",
     AskCalls},
    {"lastcall",
     {{{K::kName, "NAME"}}},
     true,
     "the arguments of that handler's last call, as the text \"A B C\" (`none` before the first)",
     AskLastCall},
    {"element",
     {{{K::kName, "GAUGE"}, {K::kCount, "INDEX"}, {K::kName, "x|y|rotation", true}}},
     false,
     "the element's value (its callback, or its token); with `y` a slider's, moving image's or "
     "sprite's vertical offset, with `rotation` a sprite's turn; `hidden` when it or a parent "
     "carries the hidden flag",
     AskElement},
    {"text",
     {{{K::kName, "GAUGE"}, {K::kCount, "INDEX"}}},
     true,
     "the text a string element shows, in UTF-8 (modules hold Windows-1251 text)",
     AskText},
    {"font",
     {{{K::kName, "GAUGE"}, {K::kCount, "INDEX"}}},
     true,
     "how a string element is drawn, as the text \"FACE WEIGHT R,G,B on R,G,B\": the font's face "
     "name (`default` when the element names none), its weight (700 bold, 0 the default), the "
     "text colour and the background colour",
     AskFont},
    {"filesize",
     {{{K::kName, "RELPATH"}}},
     false,
     "the size in bytes of the file `RELPATH` below the simulator folder (its names matched "
     "without regard to case); -1 when there is none",
     AskFileSize},
    {"tooltip",
     {{{K::kName, "GAUGE"}, {K::kArea, "AREA"}}},
     true,
     "the tooltip of the innermost parent area around the child area (or point), with its "
     "inserts formatted, in UTF-8",
     AskTooltip},
    {"flags",
     {{{K::kName, "GAUGE"}, {K::kCount, "INDEX"}}},
     false,
     "the element's image-flag word as it stands (no callback runs)",
     AskFlags},
    {"lastclick",
     {},
     false,
     "what the last mouse function answered; -1 before the first",
     AskLastClick},
    {"saved",
     {{{K::kName, "NAME"}}},
     false,
     "the value stored under key NAME in the state file of the last `save-flight` (`none` when "
     "the file has no such key)",
     AskSaved},
    {"keys", {{{K::kId, "ID"}}}, false, "how many times key event ID was sent so far", AskKeys},
    {"lastkey",
     {{{K::kId, "ID"}}},
     false,
     "the value it was last sent with (`none` before)",
     AskLastKey},
    {"sent",
     {{{K::kId, "ID"}, {K::kKeyValue, "VALUE"}}},
     false,
     "how many times key event ID was sent with VALUE so far",
     AskSent},
    {"window",
     {{{K::kId, "IDENT"}}},
     false,
     "1 while the panel window IDENT is open, else 0 (closed at first; key events 0x103CA, "
     "0x103CB and 0x103CC toggle, open and close it, `panel_window_toggle` toggles it)",
     AskWindow},
    {"toggles",
     {{{K::kId, "IDENT"}}},
     false,
     "how many times the panel window IDENT was toggled (`panel_window_toggle`, key 0x103CA)",
     AskToggles},
    {"gauge",
     {{{K::kName, "NAME"}}},
     false,
     "1 when a loaded module has that gauge, else 0",
     AskGauge},
    {"slot",
     {{{K::kSlot, "N"}}},
     false,
     "what a module reads from exchanger slot N now: its value, `-1` while the slot is busy or "
     "outside 0..115; `none` when no module holds the exchanger",
     AskSlot},
    {"probe",
     {{{K::kName, "MODULE"}, {K::kName, "NAME"}}},
     false,
     "a module's internal value",
     AskProbe},
    {"option", {}, false, "the host option (1 on, 0 off)", AskOption},
    {"steering",
     {},
     false,
     "the nose-wheel steering angle in the aircraft record, radians",
     AskSteering},
    {"distance",
     {{{K::kNumber, "LAT"}, {K::kNumber, "LON"}}},
     false,
     "the ground distance in metres from the user aircraft (tokens 71, 72) to LAT degrees north, "
     "LON degrees east, on the stand-in's sphere",
     AskDistance},
    {"offtrack",
     {{{K::kNumber, "LAT1"}, {K::kNumber, "LON1"}, {K::kNumber, "LAT2"}, {K::kNumber, "LON2"}}},
     false,
     "the user aircraft's distance in metres from the great circle through LAT1 LON1 and LAT2 "
     "LON2, positive right of the direction from the first point to the second",
     AskOffTrack},
    {"record",
     {{{K::kId, "N"}, {K::kId, "OFFSET"}}},
     false,
     "the 32-bit integer at byte OFFSET of aircraft record N",
     AskRecord},
    {"tank",
     {{{K::kCount, "N"}}},
     false,
     "fuel tank N (0..7) of the user aircraft, pounds",
     AskTank},
    {"enginerec",
     {{{K::kCount, "N"}}},
     false,
     "the double at byte 32 of engine record N (0..2)",
     AskEngineRec},
    {"thrust",
     {{{K::kName, "u|x"}}},
     false,
     "the systems record's double at byte 0x4A4 (`u`) or 0x341 (`x`)",
     AskThrust},
    {"hydraulic",
     {{{K::kCount, "N"}}},
     false,
     "the simulator's pressure of hydraulic system N (1..3), in its unit",
     AskHydraulic},
    {"friction",
     {},
     false,
     "the runway friction factor in the user aircraft's systems record, as written",
     AskFriction},
    {"time", {}, false, "simulation time in seconds", AskTime},
    {"leftovers", {}, false, "things modules left behind at unload so far", AskLeftovers},
    {"sounds", {}, false, "how many sounds the modules play now", AskSounds},
    {"event",
     {{{K::kName, "NAME"}}},
     false,
     "a named event of the modules: 1 set, 0 reset, -1 when none exists",
     AskEvent},
    {"plays",
     {{{K::kName, "NAME"}}},
     false,
     "how many times the modules started a sound of that wave file's name (any case); a start "
     "while it plays does not count",
     AskPlays},
    {"pixel",
     {{{K::kName, "GAUGE"}, {K::kArea, "X,Y"}}},
     false,
     "the colour (0xRRGGBB) at X,Y of the open gauge's drawing element, in its pixels",
     AskPixel},
    {"drawn",
     {{{K::kName, "GAUGE"}, {K::kName, "TEXT"}}},
     false,
     "how many times the last picture of the open gauge's drawing element drew exactly that text "
     "(quoted when it has blanks; not in the Win32 build)",
     AskDrawn},
    {"sound",
     {{{K::kName, "NAME"}, {K::kName, "playing|looping|volume"}}},
     false,
     "a sound a module holds, named by its wave file's name (any case): `playing` and `looping` "
     "1 or 0, `volume` in hundredths of a decibel; `none` when no module holds it",
     AskSound},
};

}  // namespace

// Hands out the table as a span; the table itself lives for the whole program.
std::span<const CommandSpec> Commands() { return kCommands; }

// Hands out the query table the same way.
std::span<const QuerySpec> Queries() { return kQueries; }

// ---- the runner ---------------------------------------------------------------------------------

ScenarioRunner::ScenarioRunner(Host& host, std::ostream& out, std::ostream& err)
    : host_(host), out_(out), err_(err) {}

ScenarioResult ScenarioRunner::RunFile(const std::string& path) {
  // "-" reads the script from standard input, and relative file names in it resolve against the
  // current folder.
  if (path == "-") return Run(std::cin, "<stdin>", fs::current_path().string());
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err_ << path << ": cannot open\n";
    return kScenarioError;
  }
  fs::path p(path);
  // A bare file name has no parent path, so "." is its folder and relative names resolve against
  // the current folder.
  return Run(in, path, p.has_parent_path() ? p.parent_path().string() : ".");
}

ScenarioResult ScenarioRunner::Run(std::istream& in, const std::string& name,
                                   const std::string& baseDir) {
  std::string line;
  int lineNo = 0;
  // The counters keep growing across runs on the same runner, so only failures added during this
  // run decide the result.
  const int failedBefore = failed_;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string error;
    Statement statement;
    // A line that does not parse ends the script at once; no later line runs.
    if (!ParseStatement(line, &statement, &error)) {
      err_ << name << ":" << lineNo << ": error: " << error << "\n";
      return kScenarioError;
    }
    // A line that parses to no command, such as a blank line, is skipped.
    if (statement.command == nullptr) continue;
    // Built fresh for each line so that lineNo in error messages is the current one.
    ScriptContext context{host_, out_, err_, name, baseDir, lineNo, held_, failed_};
    try {
      statement.command->run(context, statement);
    } catch (const std::exception& e) {
      err_ << name << ":" << lineNo << ": error: " << e.what() << "\n";
      return kScenarioError;
    }
  }
  // Expectations that held do not affect the result. The run fails as soon as one expectation
  // failed, and passes otherwise, even with no expectations at all.
  return failed_ > failedBefore ? kScenarioFailed : kScenarioPassed;
}

}  // namespace simhost
