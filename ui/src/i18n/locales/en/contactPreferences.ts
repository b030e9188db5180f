// The optional reply e-mail dialog.

export const contactPreferences = {
  title: 'Optional reply email',
  intro:
    'This is optional. A saved email lets Harrowmint reply to feature votes, follow up on feedback when something is unclear, or contact you about something genuinely important. The intent is not spam.',
  options: {
    importantOnly: {
      label: 'Super important only',
      description: 'Use my email only for replies to feedback or votes, account-critical issues, or rare product notices that actually matter.',
    },
    occasionalUpdates: {
      label: 'Occasional Harrowmint updates are fine',
      description:
        'You can reply about feedback and votes, and it is also okay to send occasional product or launch email when there is a good reason.',
    },
    doNotShare: {
      label: 'Do not share email address',
      description:
        'Skip email completely. You may miss future vote follow-ups, clarification questions about feedback, or rare release access notes.',
    },
  },
  status: {
    invalidEmail: 'Enter a valid email address or choose Do not share email address.',
    sharing: 'This email can be forwarded into future Harrowmint-hosted vote pages and used as the default reply address in feedback.',
    notSharing:
      'No email will be stored. That keeps things private, but you may miss future vote replies, clarification questions, or rare release notes.',
  },
  actions: {
    doNotShare: 'Do not share email',
    save: 'Save preference',
  },
  notifications: {
    invalidEmail: 'Add a valid reply email, or choose Do not share email address if you want to skip this.',
    saved: 'Contact preference saved for this install.',
  },
};
