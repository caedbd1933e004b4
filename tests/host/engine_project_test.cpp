#include "engine_project.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#if defined(_WIN32)
const std::string kProgramDir = "C:\\Program Files\\ZUVEX";
const std::string kSeparator = "\\";
#else
const std::string kProgramDir = "/opt/zuvex";
const std::string kSeparator = "/";
#endif

TEST(EngineProject, PointsIntoTheDataFolderBesideTheProgram)
{
    const std::string data = kProgramDir + kSeparator + "data" + kSeparator;
    // A folder given with its trailing separator gets no second one.
    for (const std::string &dir : {kProgramDir, kProgramDir + kSeparator}) {
        const EngineProject project = EngineProject::forDataFolder(dir, "data");
        EXPECT_EQ(project.assetsPath, data + "assets") << dir;
        EXPECT_EQ(project.icuDataPath, data + "icudtl.dat") << dir;
        EXPECT_EQ(project.modulePath, data + "app.so") << dir;
        EXPECT_TRUE(project.entrypoint.empty());
        EXPECT_TRUE(project.arguments.empty());
    }
}

} // namespace
