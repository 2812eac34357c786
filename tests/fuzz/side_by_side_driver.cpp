/*
 * Runs the loaded module's exports and a reference model side by side over one sequence of fuzzed
 * calls, each side with its own fakes and folder, and compares answers, surroundings and files
 * while the sides are together. Run dispatches each call kind; an allocation-failure call is only
 * stored, then armed by the next export call just before the export and disarmed right after. Once
 * an injected failure actually hits, together_ turns false and comparisons stop until Reload
 * copies the module's folder over the reference's. Each export call ends in CheckModuleInvariants,
 * and BeforeCall checks that the text from the last GetResult0 is unchanged.
 */
#include "tests/fuzz/side_by_side_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "log/round_check.h"
#include "plugin/stats_exports.h"
#include "report/cabrillo.h"
#include "report/station_profile.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/module_checks.h"
#include "tests/support/allocation_failure.h"
#include "tests/support/native_module.h"
#include "tests/support/temp_dir.h"

namespace stats::fuzzing {
namespace {

namespace fs = std::filesystem;
using testing::FileContents;
using testing::TheFakePlatform;

// Exact room for the warning text, so a write past it lands outside the allocation.
constexpr std::size_t kWarningBufferSize = 256;
constexpr std::size_t kSpareBufferSize = 64;
// Byte written over every buffer before a call, so any byte the call changes shows.
constexpr char kFill = '\xA5';
// Left in the result slot to show whether GetResult0 wrote it.
constexpr int kUnwritten = 0x12345678;

// Copies of the arguments in blocks of exactly their size, so that a read
// past a text's NUL or past a date-time is caught by AddressSanitizer.
class Arena {
  public:
    // An absent text becomes a null argument; otherwise the text and its NUL are copied into a
    // block of exactly size + 1 bytes.
    const char* Put(const Text& text) {
        if (!text) {
            return nullptr;
        }
        auto block = std::make_unique<char[]>(text->size() + 1);
        std::memcpy(block.get(), text->c_str(), text->size() + 1);
        // The arena owns each block until it is destroyed at the end of the caller's scope, so the
        // pointers stay valid for the whole export call.
        texts_.push_back(std::move(block));
        return texts_.back().get();
    }
    COleDateTime* Put(const Time& time) {
        if (!time) {
            return nullptr;
        }
        times_.push_back(std::make_unique<COleDateTime>(*time));
        return times_.back().get();
    }

  private:
    std::vector<std::unique_ptr<char[]>> texts_;
    std::vector<std::unique_ptr<COleDateTime>> times_;
};

// Builds the reference model's argument from the same fuzzed QSO the export receives, so both
// sides see one input.
QsoReport ReportOf(const Qso& q) {
    QsoReport r;
    r.ownCall = Value(q.ownCall);
    r.workedCall = Value(q.workedCall);
    r.qsoTime = TimeOf(q.time);
    r.freqHz = q.freqHz;
    r.mode = Value(q.mode);
    r.rstSent = Value(q.rstSent);
    r.rstRcvd = Value(q.rstRcvd);
    r.exchSent = Value(q.exchSent);
    r.exchRcvd = Value(q.exchRcvd);
    r.countryPrefix = Value(q.countryPrefix);
    r.auxText = Value(q.auxText);
    r.band = Value(q.band);
    return r;
}

// Calls AddData0 or RemoveData0 with the host's full argument list. The
// arguments are copied first, so that an armed allocation failure hits the
// export and not the harness.
template <typename Arm>
int CallQso(int (*fn)(STATS_QSO_PARAMS), const Qso& q, const Junk& j, Arm&& arm) {
    // Declared first so every copy outlives the export call below.
    Arena a;
    const char* t = a.Put(j.text);
    COleDateTime* jt = a.Put(j.time);
    const int i = j.integer;
    const double d = j.real;
    const unsigned u = j.unsignedInteger;
    const char* ownCall = a.Put(q.ownCall);
    const char* workedCall = a.Put(q.workedCall);
    COleDateTime* time = a.Put(q.time);
    const char* mode = a.Put(q.mode);
    const char* rstSent = a.Put(q.rstSent);
    const char* rstRcvd = a.Put(q.rstRcvd);
    const char* exchSent = a.Put(q.exchSent);
    const char* exchRcvd = a.Put(q.exchRcvd);
    const char* prefix = a.Put(q.countryPrefix);
    const char* aux = a.Put(q.auxText);
    const char* band = a.Put(q.band);
    // Armed only after all copies are allocated, so the failure countdown counts allocations made
    // by the export alone.
    arm();
    // The junk text, time and numbers fill each argument position the QSO does not use; one
    // pointer is passed many times.
    return fn(ownCall, workedCall, time, jt, jt, jt, u, q.freqHz, mode, rstSent, rstRcvd, exchSent,
              exchRcvd, t, t, t, t, t, t, t, t, t, prefix, i, i, i, d, d, t, aux, t, band, t);
}

// Applies the script's edits in order, so a later edit of the same field wins, then maps the
// scripted answer to a dialog code, with kDialogOk for any other answer.
int AnswerDialog(const DialogScript& script, StationDialogFields& f) {
    std::string* fields[] = {&f.callsign, &f.claimed, &f.club,      &f.category, &f.contest,
                             &f.email,    &f.name,    &f.operators, &f.soapbox,  &f.address};
    for (const auto& [field, text] : script.edits) {
        *fields[field] = text;
    }
    switch (script.answer) {
    case DialogScript::Answer::Cancel:
        return kDialogCancel;
    case DialogScript::Answer::Failed:
        return kDialogFailed;
    case DialogScript::Answer::Other:
        return script.other;
    default:
        return kDialogOk;
    }
}

// Sorts a copy, for comparing band lists regardless of order.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// The reference target gets a Platform made of its own fakes and file system, built from the
// reference folder, so it never touches the module's platform.
SideBySideDriver::Reference::Reference(const std::string& folder)
    : files(folder), target(Platform{fakes.settings, fakes.clock, fakes.launcher, fakes.messages,
                                     fakes.dialog, files}) {}

SideBySideDriver::SideBySideDriver(std::string referenceFolder)
    : referenceFolder_(std::move(referenceFolder)),
      reference_(std::make_unique<Reference>(referenceFolder_)) {}

SideBySideDriver::~SideBySideDriver() = default;

std::size_t SideBySideDriver::StoredCount() const {
    return TheModule().Log().size();
}

const QsoRecord& SideBySideDriver::Stored(std::size_t i) const {
    return TheModule().Log()[i];
}

CivilTime SideBySideDriver::Now() const {
    return TheFakePlatform().clock.now;
}

// The name follows the profile's fileBase, e.g. "log" gives "log.cbr", so it is read anew at each
// use.
std::string SideBySideDriver::CabrilloFileName() const {
    return TheModule().Profile().fileBase + ".cbr";
}

void SideBySideDriver::Run(const Call& call) {
    std::visit(
        [this](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, ResetCall>) {
                Reset(c);
            } else if constexpr (std::is_same_v<T, AddCall>) {
                Add(c);
            } else if constexpr (std::is_same_v<T, RemoveCall>) {
                Remove(c);
            } else if constexpr (std::is_same_v<T, CheckCall>) {
                Check(c);
            } else if constexpr (std::is_same_v<T, ResultCall>) {
                Result(c);
            } else if constexpr (std::is_same_v<T, SmallCalls>) {
                Small(c);
            } else if constexpr (std::is_same_v<T, ReloadModule>) {
                Reload();
            } else if constexpr (std::is_same_v<T, SetClock>) {
                // The clock and settings are set alike on both sides, so later answers stay
                // comparable.
                TheFakePlatform().clock.now = c.at;
                reference_->fakes.clock.now = c.at;
            } else if constexpr (std::is_same_v<T, FileFault>) {
                Fault(c);
            } else if constexpr (std::is_same_v<T, SetSetting>) {
                for (testing::FakeSettingsStore* settings :
                     {&TheFakePlatform().settings, &reference_->fakes.settings}) {
                    settings->Set(kSettingsFile, kSettingsSection, c.key, c.value);
                }
            } else {
                // Any remaining call kind is a failure injection: stored, not performed, and armed
                // by the next export call.
                failureDue_ = true;
                failure_ = c;
            }
        },
        call);
}

void SideBySideDriver::Finish() {
    // Checks the last result text before the final folder comparison.
    BeforeCall();
    CompareFiles();
}

void SideBySideDriver::Arm() {
    if (failureDue_) {
        testing::FailAllocation(failure_.countdown, failure_.persistent);
    }
}

// Clears the due failure whether it hit or not; returns true only when an allocation did fail, and
// then parts the sides until Reload.
bool SideBySideDriver::Disarm() {
    if (!failureDue_) {
        return false;
    }
    failureDue_ = false;
    const bool failed = testing::StopFailingAllocations();
    together_ = together_ && !failed;
    return failed;
}

void SideBySideDriver::BeforeCall() {
    if (lastResult_ != nullptr) {
        // The text the last successful GetResult0 returned must still hold the same bytes, NUL
        // included, when the next call begins; it is checked once and then forgotten.
        REQUIRE(std::memcmp(lastResult_, lastResultCopy_.c_str(), lastResultCopy_.size() + 1) == 0);
        lastResult_ = nullptr;
    }
}

void SideBySideDriver::Compare(const std::string& difference) const {
    // An empty difference means the sides agree.
    if (!difference.empty()) {
        std::fprintf(stderr, "the module and the reference model differ: %s\n", difference.c_str());
        Broken("the same answers, surroundings and files", __FILE__, __LINE__);
    }
}

void SideBySideDriver::CompareFiles() {
    if (together_) {
        Compare(testing::FilesDiffer(ReadFolder("."), ReadFolder(referenceFolder_)));
    }
}

// Makes the reference folder's copy of name match the module's: copied over when the module has
// the file, removed when not; errors are ignored through error_code.
void SideBySideDriver::AlignReferenceFile(const std::string& name) {
    const std::string theirs = referenceFolder_ + "/" + name;
    std::error_code error;
    if (fs::is_regular_file(name, error)) {
        fs::copy_file(name, theirs, fs::copy_options::overwrite_existing, error);
    } else if (fs::is_regular_file(theirs, error)) {
        fs::remove(theirs, error);
    }
}

FileContents SideBySideDriver::FilesBeforeFailure() const {
    // A snapshot is taken only when a failure is due, since only CheckAfterFailure uses it.
    return failureDue_ ? ReadFolder(".") : FileContents();
}

void SideBySideDriver::CheckAfterFailure(const FileContents& before) {
    // Disarm has parted the sides; the reference made the call when they
    // were together as it began.
    const bool referenceKnown = lastTogether_;
    const FileContents reference = referenceKnown ? ReadFolder(referenceFolder_) : FileContents();
    CheckFilesAfterFailure(before, ReadFolder("."), referenceKnown ? &reference : nullptr);
}

void SideBySideDriver::Reset(const ResetCall& call) {
    // The same script answers the dialog on both sides and is removed after the call so that no
    // later call reaches it.
    const auto respond = [script = call.dialog](StationDialogFields& f) {
        return AnswerDialog(script, f);
    };
    TheFakePlatform().dialog.respond = respond;
    reference_->fakes.dialog.respond = respond;
    Arena a;
    const char* t = a.Put(call.junk.text);
    COleDateTime* jt = a.Put(call.junk.time);
    const int i = call.junk.integer;
    const double d = call.junk.real;
    const char* first = a.Put(call.first);
    const char* ownCall = a.Put(call.ownCall);
    const FileContents before = FilesBeforeFailure();
    BeforeCall();
    // Records whether the sides were together before Disarm can part them; this decides whether
    // the reference is asked.
    lastTogether_ = together_;
    Arm();
    const int result = ResetStats0(first, call.reportMode, ownCall, jt, jt, t, t, t, t, t, t, t, t,
                                   t, t, i, i, i, d, d, t, t, t);
    const bool failed = Disarm();
    const int referenceResult =
        lastTogether_ ? reference_->target.ResetStats(call.reportMode, Value(call.ownCall)) : 1;
    TheFakePlatform().dialog.respond = nullptr;
    reference_->fakes.dialog.respond = nullptr;

    // ResetStats0 must answer 1 even after a failed allocation.
    REQUIRE(result == 1);
    REQUIRE(TheFakePlatform().launcher.started.size() <= 1); // once a load
    if (failed) {
        CheckAfterFailure(before);
    } else if (together_) {
        Compare(testing::AnswersDiffer("ResetStats0", result, referenceResult));
        Compare(testing::SurroundingsDiffer(TheFakePlatform(), reference_->fakes));
        CompareFiles();
    }
    CheckModuleInvariants(TheModule());
}

void SideBySideDriver::Add(const AddCall& call) {
    // The log and band list are copied only when a failure is due, for the failure branch below.
    const std::vector<QsoRecord> logBefore =
        failureDue_ ? CopyOfLog(TheModule().Log()) : std::vector<QsoRecord>();
    const std::vector<std::string> bandsBefore =
        failureDue_ ? TheModule().Bands().Names() : std::vector<std::string>();
    const FileContents before = FilesBeforeFailure();
    BeforeCall();
    lastTogether_ = together_;
    const int result = CallQso(&AddData0, call.qso, call.junk, [this] { Arm(); });
    const bool failed = Disarm();
    const int referenceResult = lastTogether_ ? reference_->target.AddData(ReportOf(call.qso)) : 0;

    if (failed) {
        // Refused, the log as it was; the band may have been entered.
        REQUIRE(result == 0);
        RequireSameLog(TheModule().Log(), logBefore);
        // A failed add may leave the band list as it was or with the QSO's band appended: before
        // ["20m"] with band "40m" allows ["20m"] or ["20m", "40m"].
        std::vector<std::string> entered = bandsBefore;
        if (std::find(entered.begin(), entered.end(), Value(call.qso.band)) == entered.end()) {
            entered.emplace_back(Value(call.qso.band));
        }
        const std::vector<std::string>& bands = TheModule().Bands().Names();
        REQUIRE(bands == bandsBefore || bands == entered);
        CheckAfterFailure(before);
    } else if (together_) {
        Compare(testing::AnswersDiffer("AddData0", result, referenceResult));
        // Besides the answer, the log's size must match the reference model's.
        Compare(testing::AnswersDiffer("the log's size after AddData0",
                                       static_cast<int>(TheModule().Log().size()),
                                       static_cast<int>(reference_->target.Model().size())));
    }
    CheckModuleInvariants(TheModule());
}

void SideBySideDriver::Remove(const RemoveCall& call) {
    const std::vector<QsoRecord> logBefore =
        failureDue_ ? CopyOfLog(TheModule().Log()) : std::vector<QsoRecord>();
    BeforeCall();
    lastTogether_ = together_;
    const int result = CallQso(&RemoveData0, call.qso, call.junk, [this] { Arm(); });
    const bool failed = Disarm();
    const int referenceResult =
        lastTogether_ ? reference_->target.RemoveData(ReportOf(call.qso)) : 0;
    // A failed removal must answer 0 and leave every record as it was.
    if (failed) {
        REQUIRE(result == 0);
        RequireSameLog(TheModule().Log(), logBefore);
    } else if (together_) {
        Compare(testing::AnswersDiffer("RemoveData0", result, referenceResult));
        Compare(testing::AnswersDiffer("the log's size after RemoveData0",
                                       static_cast<int>(TheModule().Log().size()),
                                       static_cast<int>(reference_->target.Model().size())));
    }
    CheckModuleInvariants(TheModule());
}

void SideBySideDriver::Check(const CheckCall& call) {
    // An optional clock is set on both sides before the check.
    if (call.clock) {
        TheFakePlatform().clock.now = *call.clock;
        reference_->fakes.clock.now = *call.clock;
    }
    // Exactly the room the warning may take, so that a write past it is
    // caught; a spare buffer (argument 27) that must stay as it is.
    auto warning = std::make_unique<char[]>(kWarningBufferSize);
    auto referenceWarning = std::make_unique<char[]>(kWarningBufferSize);
    auto spare = std::make_unique<char[]>(kSpareBufferSize);
    std::memset(warning.get(), kFill, kWarningBufferSize);
    std::memset(referenceWarning.get(), kFill, kWarningBufferSize);
    std::memset(spare.get(), kFill, kSpareBufferSize);
    // nullWarning and nullSpare pass null pointers; the buffers are then checked to be untouched
    // anyway.
    char* warningArg = call.nullWarning ? nullptr : warning.get();
    char* spareArg = call.nullSpare ? nullptr : spare.get();

    Arena a;
    const char* t = a.Put(call.junk.text);
    const int i = call.junk.integer;
    const double d = call.junk.real;
    const unsigned u = call.junk.unsignedInteger;
    const char* callArg = a.Put(call.call);
    const char* modeArg = a.Put(call.mode);
    BeforeCall();
    lastTogether_ = together_;
    Arm();
    const int result = CheckCall0(callArg, u, u, modeArg, t, t, t, t, t, t, t, t, t, t, i, i, i, d,
                                  d, t, t, t, t, t, t, t, spareArg, warningArg);
    const bool failed = Disarm();
    // The reference model takes the host's promise of a buffer at face value.
    const int referenceResult =
        lastTogether_ ? reference_->target.CheckCall(Value(call.call), Value(call.mode),
                                                     referenceWarning.get())
                      : kNoRepeat;
    if (failed) {
        // A check that ran out of memory must answer kNoRepeat.
        REQUIRE(result == kNoRepeat);
    } else if (together_) {
        Compare(testing::AnswersDiffer("CheckCall0", result, referenceResult));
        if (warningArg != nullptr) {
            // All 256 bytes are compared, fill bytes included, so a stray write beyond the text
            // also differs.
            Compare(testing::WarningsDiffer(
                std::string_view(warning.get(), kWarningBufferSize),
                std::string_view(referenceWarning.get(), kWarningBufferSize)));
        }
    }
    // The spare buffer must keep its fill whatever the answer, failure included.
    CheckUntouched(spare.get(), kSpareBufferSize, kFill);
    if (warningArg != nullptr) {
        CheckWarningBuffer(result, warning.get(), kWarningBufferSize, kFill);
    } else {
        CheckUntouched(warning.get(), kWarningBufferSize, kFill);
    }
    CheckModuleInvariants(TheModule());
}

void SideBySideDriver::Result(const ResultCall& call) {
    // GetResult0 may write its int only.
    auto slots = std::make_unique<int[]>(3);
    // The neighbours of the result slot hold a pattern, so a write beside the int shows.
    slots[0] = slots[2] = 0x5A5A5A5A;
    slots[1] = kUnwritten;
    int* resultArg = call.nullResult ? nullptr : &slots[1];
    const std::vector<std::string> bandsBefore =
        failureDue_ ? TheModule().Bands().Names() : std::vector<std::string>();
    const FileContents before = FilesBeforeFailure();
    // Where the new Cabrillo file cannot be put in place the module keeps the
    // old one whole; the reference model writes over it.
    const bool report = TheModule().ReportMode() != 0;
    const std::string cabrillo = CabrilloFileName();
    // Decided before the call: in report mode, a failing replace or a folder at the temporary name
    // means the module keeps the old Cabrillo file.
    const bool keepsOldFile =
        report && (TheFakePlatform().files.failReplace || IsFolder(cabrillo + ".tmp"));
    bool hadFile = false;
    // The old contents and whether a file existed are read before the call for the comparison
    // after it.
    const std::string oldFile = keepsOldFile ? ReadFile(cabrillo, &hadFile) : std::string();
    BeforeCall();
    lastTogether_ = together_;
    Arm();
    const char* text = GetResult0(resultArg);
    const bool failed = Disarm();
    // The reference model takes the host's promise of an int at face value.
    int referenceResult = kUnwritten;
    const char* referenceText = lastTogether_ ? reference_->target.GetResult(&referenceResult) : "";

    REQUIRE(text != nullptr);
    REQUIRE(slots[0] == 0x5A5A5A5A && slots[2] == 0x5A5A5A5A);
    if (keepsOldFile) {
        bool hasFile = false;
        REQUIRE(ReadFile(cabrillo, &hasFile) == oldFile && hasFile == hadFile);
        if (lastTogether_) {
            // The reference overwrote its file; copying the module's over it keeps the folders
            // comparable.
            AlignReferenceFile(cabrillo);
        }
    }
    if (failed) {
        // The neutral answer; the bands perhaps put in order.
        REQUIRE(text[0] == '\0');
        // After a failure the slot is untouched or holds a value of at least -1.
        REQUIRE(slots[1] == kUnwritten || slots[1] >= -1);
        // A failure may reorder the bands but not change which bands there are.
        REQUIRE(Sorted(TheModule().Bands().Names()) == Sorted(bandsBefore));
        CheckAfterFailure(before);
    } else {
        if (together_) {
            Compare(testing::SummariesDiffer(text, slots[1], referenceText,
                                             resultArg != nullptr ? referenceResult : kUnwritten));
            Compare(testing::SurroundingsDiffer(TheFakePlatform(), reference_->fakes));
        }
        if (resultArg != nullptr && report) {
            // In report mode the answer written is -1.
            REQUIRE(slots[1] == -1);
        } else if (resultArg != nullptr) {
            // The score shown is the score kept.
            const std::string* claimed =
                TheFakePlatform().settings.Find(kSettingsFile, kSettingsSection, "Claimed");
            // Otherwise the slot must equal the stored "Claimed" setting: a slot of 1234 needs the
            // text "1234".
            REQUIRE(claimed != nullptr && *claimed == std::to_string(slots[1]));
        }
        // Kept with a copy so BeforeCall can check the text at the next call.
        lastResult_ = text;
        lastResultCopy_ = text;
    }
    if (report) {
        const FileContents files = ReadFolder(".");
        // In report mode the Cabrillo file must be whole even after a failed call.
        CheckCabrilloComplete(files, cabrillo);
        if (together_) {
            Compare(testing::FilesDiffer(files, ReadFolder(referenceFolder_)));
        }
    }
    CheckModuleInvariants(TheModule());
}

void SideBySideDriver::Small(const SmallCalls& call) {
    Arena a;
    const char* exchange = a.Put(call.exchange);
    const char* other = a.Put(call.other);
    const std::size_t shown = TheFakePlatform().messages.shown.size();
    // Saved because Disarm below clears failureDue_; it is restored so the same failure is armed
    // again around SetupSet0.
    const bool failureDue = failureDue_;
    BeforeCall();
    Arm();
    const int sets = GetNumberOfSets();
    const char* name = GetSetName(call.setIndex);
    const int count = GetExchgCount0(exchange, other, other);
    const int valid =
        IsValidExchg0(exchange, other, other, other, call.integer, call.integer, call.refuse);
    REQUIRE(!Disarm()); // they need no memory
    REQUIRE(sets == 1);
    REQUIRE(count == 1);
    // These answers depend on the arguments alone, so the sides are asked
    // even when apart. A non-zero argument 7 refuses any exchange.
    dll::ExportTarget& reference = reference_->target;
    REQUIRE(name != nullptr && std::string(name) == reference.SetName(call.setIndex));
    // 1 only when argument 7 is zero and the reference accepts the exchange.
    REQUIRE(valid == (call.refuse == 0 && reference.IsValidExchange(Value(call.exchange)) ? 1 : 0));
    if (call.setup) {
        failureDue_ = failureDue;
        lastTogether_ = together_;
        Arm();
        SetupSet0();
        const bool failed = Disarm();
        const std::vector<std::string>& messages = TheFakePlatform().messages.shown;
        // SetupSet0 shows exactly one message, or none if an allocation failed.
        REQUIRE(messages.size() == shown + 1 || (failed && messages.size() == shown));
        if (lastTogether_) {
            reference.SetupSet();
        }
        if (together_) {
            Compare(testing::SurroundingsDiffer(TheFakePlatform(), reference_->fakes));
        }
    }
    CheckModuleInvariants(TheModule());
}

void SideBySideDriver::Reload() {
    BeforeCall();
    testing::ReloadModule();
    // The old reference is destroyed before a new one is built over the same folder.
    reference_.reset();
    reference_ = std::make_unique<Reference>(referenceFolder_);
    // Both sides start from a fresh load over the files on disk, so sides
    // that parted come together again over the module's files.
    if (!together_) {
        // Copying the module's folder makes both sides start from the same files.
        CopyFolder(".", referenceFolder_);
        together_ = true;
    }
    CompareFiles();
    CheckModuleInvariants(TheModule());
}

void SideBySideDriver::Fault(const FileFault& fault) {
    using Kind = FileFault::Kind;
    testing::PosixFileSystem& moduleFiles = TheFakePlatform().files;
    testing::PosixFileSystem& referenceFiles = reference_->files;
    switch (fault.kind) {
    case Kind::ToggleFailingOpens:
        // The reference takes the module's new value, so both sides agree after the toggle.
        moduleFiles.failOpens = !moduleFiles.failOpens;
        referenceFiles.failOpens = moduleFiles.failOpens;
        return;
    case Kind::ToggleFailingReplace:
        moduleFiles.failReplace = !moduleFiles.failReplace;
        referenceFiles.failReplace = moduleFiles.failReplace;
        return;
    case Kind::None:
        return;
    default:
        break;
    }
    const std::string cabrillo = CabrilloFileName();
    // Every other fault is applied to both folders alike.
    for (const std::string& folder : {std::string("."), referenceFolder_}) {
        const std::string templ = folder + "/" + kCabrilloTemplate;
        std::error_code error;
        switch (fault.kind) {
        case Kind::WriteTemplate:
            // remove_all clears the template whether it is a file or a folder before it is
            // written.
            fs::remove_all(templ, error);
            testing::WriteFileBytes(templ, fault.bytes);
            break;
        case Kind::RemoveTemplate:
            fs::remove_all(templ, error);
            break;
        case Kind::TemplateAsFolder:
            fs::remove_all(templ, error);
            fs::create_directory(templ, error);
            break;
        case Kind::ToggleFolderAtCabrilloFile:
        case Kind::ToggleFolderAtTemporaryFile: {
            const std::string obstacle =
                folder + "/" + cabrillo +
                (fault.kind == Kind::ToggleFolderAtTemporaryFile ? ".tmp" : "");
            // A folder at the path is removed; otherwise any file there is removed and a folder is
            // created in its place.
            if (IsFolder(obstacle)) {
                fs::remove_all(obstacle, error);
            } else {
                fs::remove(obstacle, error);
                fs::create_directory(obstacle, error);
            }
            break;
        }
        default: // Kind::RemoveCabrilloFile
            // Only a file is removed, so a folder left by a toggle stays.
            if (!IsFolder(folder + "/" + cabrillo)) {
                fs::remove(folder + "/" + cabrillo, error);
            }
            break;
        }
    }
}

} // namespace stats::fuzzing
