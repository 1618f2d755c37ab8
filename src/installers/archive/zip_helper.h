#pragma once

#include <string>

#include "framework/vocabulary.h"

namespace lumbra {

/// Packs a folder into a zip archive, and unpacks one into a folder.
///
/// A damaged archive, an entry that would land outside the folder and a failed write all throw IoError; what was
/// extracted until then remains, and `progressCompleted` is not raised. Main thread only.
class ZipHelper : public base::Object {
public:
    struct ProgressEventArgs {
        /// A fraction. When extracting it is the bytes written over the archive's own size, so it may pass 1.
        float Percentage = 0;
    };

    Event<const ProgressEventArgs&> ProgressChanged;
    Event<> progressCompleted;

    /// A folder's files come before those of its sub-folders, each in order of name.
    void CompressFolder(const std::string& sourceFolderPath, const std::string& destinationFilePath);
    void DecompressFile(const std::string& zipFilePath, const std::string& destinationFolderPath);
    /// At most one file a frame, with one report for each. The files are on the disk when it completes.
    Task<> DecompressFileAsync(std::string zipFilePath, std::string destinationFolderPath);

protected:
    virtual void OnProgressChanged(const ProgressEventArgs& e) { ProgressChanged.Raise(e); }
    virtual void OnCompressionCompleted() { progressCompleted.Raise(); }

private:
    /// Both paths are absolute.
    void CompressDirectory(const std::string& rootFolder, const std::string& archive);
};

}  // namespace lumbra
