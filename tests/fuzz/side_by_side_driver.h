// Runs decoded export calls through the module, exactly as the host calls its
// exports (full argument lists, null pointers and junk included), and through
// the reference model beside it; after each call the two must agree, as the
// differential test compares them, and the module must pass its own checks
// (module_checks.h). Once an allocation fails in the module the two sides
// part: the call that failed is checked against the state before it and the
// reference's result, later calls only against the module's own checks,
// until a reload starts both afresh.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/differential/side_by_side.h"
#include "tests/fuzz/call_sequence.h"
#include "tests/fuzz/call_sequence_decoder.h"
#include "tests/fuzz/folder_files.h"
#include "tests/reference/reference_target.h"
#include "tests/support/fake_platform.h"

namespace stats::fuzzing {

class SideBySideDriver : public SequenceState {
  public:
    // The module works in the current folder, the reference model in
    // `referenceFolder`; both start empty, as from a fresh load.
    explicit SideBySideDriver(std::string referenceFolder);
    ~SideBySideDriver();

    void Run(const Call& call);
    // The end of a sequence: every file of both sides.
    void Finish();

    std::size_t StoredCount() const override;
    const QsoRecord& Stored(std::size_t i) const override;
    CivilTime Now() const override;
    std::string CabrilloFileName() const override;

  private:
    struct Reference {
        explicit Reference(const std::string& folder);
        testing::FakePlatform fakes;
        FolderFileSystem files;
        reference::ReferenceTarget target;
    };

    void Reset(const ResetCall& call);
    void Add(const AddCall& call);
    void Remove(const RemoveCall& call);
    void Check(const CheckCall& call);
    void Result(const ResultCall& call);
    void Small(const SmallCalls& call);
    void Reload();
    void Fault(const FileFault& fault);

    // Arms the allocation failure due, if one is; Disarm says whether it hit,
    // and a hit parts the two sides.
    void Arm();
    bool Disarm();
    void BeforeCall();
    // The files of both sides, when they are together, and what the module
    // keeps whatever they are.
    void CompareFiles();
    void Compare(const std::string& difference) const;
    // Gives the reference's side the module's file of this name (or none).
    void AlignReferenceFile(const std::string& name);
    // Before a call that may run out of memory, the module's files, so that
    // what the failure left can be checked.
    testing::FileContents FilesBeforeFailure() const;
    void CheckAfterFailure(const testing::FileContents& before);

    std::string referenceFolder_;
    std::unique_ptr<Reference> reference_;
    bool together_ = true;     // no allocation has failed since the last reload
    bool lastTogether_ = true; // together_ as the current call began
    bool failureDue_ = false;
    FailAllocation failure_;
    // GetResult0's text stays as it was until the next call.
    const char* lastResult_ = nullptr;
    std::string lastResultCopy_;
};

} // namespace stats::fuzzing
