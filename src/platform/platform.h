#pragma once

// Everything the magazine code uses of the platform.

#include "platform/arithmetic.h"
#include "platform/block_file.h"
#include "platform/console.h"
#include "platform/io_result.h"
#include "platform/move_bytes.h"
#include "platform/pc.h"
#include "platform/program.h"
#include "platform/program_global.h"
#include "platform/str.h"
#include "platform/strings.h"
#include "platform/text_file.h"
#include "platform/video_memory.h"
