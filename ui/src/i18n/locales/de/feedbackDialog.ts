// German texts of the feedbackDialog family.

export const feedbackDialog = {};
