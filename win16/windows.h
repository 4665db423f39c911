// What a Windows 3.1 program includes: every module of our services layer.
#pragma once

#include "win16/types.h"
#include "win16/kernel/kernel.h"
#include "win16/user/user.h"
#include "win16/gdi/gdi.h"
#include "win16/winnls/winnls.h"
