#pragma once

// Registers the embedded files the modules share (the species file); safe to
// call any number of times.
void initCommonResources();
