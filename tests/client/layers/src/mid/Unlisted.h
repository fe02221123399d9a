#pragma once
// In no target's sources: its folder's library has it.
