#include "VornAppFramework/app/VornAppBase.h"

namespace Vorn {

// TODO: writing the registry settings is missing.
void VornAppBase::WriteToRegistry() {}

// TODO: reading the registry settings is missing.
void VornAppBase::ReadFromRegistry() {}

// TODO: the command line is not read yet.
void VornAppBase::ParseCommandLine() {}

// TODO: splitting the command line into options is missing.
void VornAppBase::ParseCommandLineArgs(const std::string& /*text*/) {}

// TODO: the framework's command-line options are missing.
void VornAppBase::HandleCommandOption(const std::string& /*key*/, const std::string& /*value*/) {}

} // namespace Vorn
