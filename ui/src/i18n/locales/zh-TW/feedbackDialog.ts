// Texts of the feedback dialog.

export const feedbackDialog = {};
