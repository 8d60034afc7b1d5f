#pragma once

// Result of every load and every background task. The values are fixed:
// callers compare them and keep them in load statuses.
enum TaskStatus_e
{
    TaskDone = 0,          // loaded, nothing to load, or finished without error
    TaskAborted = 1,       // a task was aborted
    TaskMemoryRefused = 2, // the data could not be allocated
    TaskFailed = 3,        // file missing, unreadable or not matching; final for a memory item
    TaskInvalid = 5,       // the item or its file cannot be read as asked
    TaskNotFinished = 6    // load status of an item that has not failed; a running task's status
};
