// English texts of the feedbackDialog family; the views that use it add their texts here.

export const feedbackDialog = {};
