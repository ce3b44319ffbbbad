#pragma once

// How an edit form is used: entering new rows, or changing the rows a list hands over.
enum class TEditMode { Add, Modify };
